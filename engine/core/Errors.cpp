/*
 * Turns type information and the exception being handled into readable log text, rethrowing that
 * exception to recover its type and message.
 */
#include "engine/core/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log/Log.h"

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so std::free must release it; on failure the raw
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledTypeName(type);
    // Cut template arguments first so that namespaces inside them do not confuse the search.
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    // For engine::detail::Foo the last :: is at index 14, so 16 characters go and Foo stays.
    if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

std::string ExceptionText(const std::exception& e) { return DemangledTypeName(typeid(e)) + ": " + e.what(); }

std::string CurrentExceptionText() {
    try {
        // With no exception being handled, this bare throw would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return "unknown exception";
    }
}

void LogUnhandled(std::string_view where) {
    Log::Error("Unhandled exception in {}: {}", where, CurrentExceptionText());
}

}  // namespace engine
