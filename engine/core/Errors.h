#pragma once
// Exceptions the engine raises, and the boundary that keeps one failing callback from stopping the frame.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace engine {

// Dereferencing a destroyed scene object or component, or a missing collaborator.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Foo" for "engine::detail::Foo<int>": the class name without namespaces or template arguments.
std::string ShortTypeName(const std::type_info& type);
std::string DemangledTypeName(const std::type_info& type);

// The text form of an exception: its kind, then its message ("std::out_of_range: vector::_M_range_check").
std::string ExceptionText(const std::exception& e);
// The same for the exception being handled; call only inside a catch block.
std::string CurrentExceptionText();

// Logs the exception being handled as an unhandled error raised in `where`.
void LogUnhandled(std::string_view where);

// Runs f; an exception is logged as unhandled and swallowed. Used at every dispatch boundary
// (hooks, streams, timers, tasks, input and UI callbacks, file callbacks, console commands).
template <class F>
void Guarded(std::string_view where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        LogUnhandled(where);
    }
}

}  // namespace engine
