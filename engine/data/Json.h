#pragma once
// Mapping data records by hand. A record's reader is a from_json(const nlohmann::json&, Record&)
// found next to the record, which calls Read for each member:
//
//     void from_json(const nlohmann::json& j, WeaponPreset& p) {
//         engine::Read(j, "fireRate", p.fireRate);
//         engine::Read(j, "levels", p.levels);   // std::vector<LevelRecord>, each via its from_json
//     }
//
// Members may come in any order and unknown ones are ignored. A missing member keeps the value the
// record was built with; a missing list reads as empty. A member of the wrong type throws DataError
// naming the member path ("member 'levels[2].cost': expected a number, got string").
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class DataError : public std::runtime_error {
public:
    // `member` is a path like "waves[0].count", empty for the document itself.
    explicit DataError(std::string reason, std::string member = {}, std::string source = {});

    const std::string& reason() const { return reason_; }
    const std::string& member() const { return member_; }
    const std::string& source() const { return source_; }

    // The same error one level further out: Within("waves") turns "[0].count" into "waves[0].count".
    DataError Within(std::string_view outer) const;
    DataError From(std::string_view source) const;

private:
    std::string reason_;
    std::string member_;
    std::string source_;
};

// The float a JSON number stands for, or none when it is beyond the range of a float. A number just
// above the largest float that still rounds to it counts: the shortest text of that float ("3.4028235e+38")
// reads as such a double.
std::optional<float> FloatFromDouble(double d);

namespace detail {

// Follows the parser through the document, so that an error the library raises inside a value (a
// number beyond the range of a double) can name the member it was reading.
class ParsePath {
public:
    void Event(nlohmann::json::parse_event_t event, const std::string* key);
    std::string Text() const;

private:
    struct Frame {
        bool array = false;
        std::string key;
        std::size_t count = 0;  // elements of an array read so far
    };
    void ElementDone();
    std::vector<Frame> frames_;
};

// The library's message without its "[json.exception.type_error.302] " tag.
std::string LibraryMessage(const nlohmann::json::exception& e);

}  // namespace detail

// Parses text into a document of the given kind (nlohmann::json or ordered_json). Every error of the
// library becomes a DataError naming the source: "<source>: parse error at line 3, column 7: ...",
// or "<source>: member 'waves[0].speed': number overflow parsing '1e400'".
template <class BasicJson>
BasicJson ParseJsonAs(std::string_view text, std::string_view sourceName) {
    detail::ParsePath path;
    try {
        return BasicJson::parse(text.begin(), text.end(),
                                [&path](int, typename BasicJson::parse_event_t event, BasicJson& parsed) {
                                    const bool isKey = event == BasicJson::parse_event_t::key && parsed.is_string();
                                    path.Event(event, isKey ? &parsed.template get_ref<const std::string&>() : nullptr);
                                    return true;
                                });
    } catch (const typename BasicJson::parse_error& e) {
        // What is left after the tag says where and why: "parse error at line 2, column 7: ...".
        throw DataError(detail::LibraryMessage(e), {}, std::string(sourceName));
    } catch (const typename BasicJson::exception& e) {
        throw DataError(detail::LibraryMessage(e), path.Text(), std::string(sourceName));
    }
}

nlohmann::json ParseJson(std::string_view text, std::string_view sourceName);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept HasFromJson = requires(const nlohmann::json& j, T& out) { from_json(j, out); };

[[noreturn]] void ThrowWrongType(const nlohmann::json& j, const char* expected);
void RequireObject(const nlohmann::json& j);
void CheckIntRange(const nlohmann::json& j, long double lo, long double hi);

// Runs a record reader; a reader that used the library's own get<>() or at() throws the library's
// exception, which becomes a DataError here so that the member path is still added on the way out.
template <class Fn, class T>
void CallReader(Fn& fn, const nlohmann::json& j, T& out) {
    try {
        fn(j, out);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(LibraryMessage(e));
    }
}

// Reads one JSON value into out; errors carry a reason and the path below this value.
template <class T>
void ReadValue(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowWrongType(j, "a boolean");
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowWrongType(j, "a string");
        out = j.get_ref<const std::string&>();
    } else if constexpr (std::is_enum_v<T>) {
        // Enums are stored as their numbers, not range-checked: 3 reads as the fourth value.
        using U = std::underlying_type_t<T>;
        U raw{};
        ReadValue(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) ThrowWrongType(j, "an integer");
        CheckIntRange(j, static_cast<long double>(std::numeric_limits<T>::min()),
                      static_cast<long double>(std::numeric_limits<T>::max()));
        out = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ThrowWrongType(j, "a number");
        const double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            const std::optional<float> f = FloatFromDouble(d);
            if (!f) throw DataError(j.dump() + " is out of range");
            out = *f;
        } else {
            static_assert(sizeof(T) >= sizeof(double), "no range check for this floating type");
            out = static_cast<T>(d);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) ThrowWrongType(j, "an array");
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            try {
                ReadValue(j[i], item);
            } catch (const DataError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (HasFromJson<T>) {
        RequireObject(j);
        auto reader = [](const nlohmann::json& o, T& r) { from_json(o, r); };
        CallReader(reader, j, out);
    } else {
        static_assert(sizeof(T) == 0, "no JSON reader for this type: give it a from_json");
    }
}

}  // namespace detail

// Reads obj[member] into out when present and returns true; a missing member leaves out as it is
// (a missing list is cleared) and returns false.
template <class T>
bool Read(const nlohmann::json& obj, std::string_view member, T& out) {
    detail::RequireObject(obj);
    auto it = obj.find(member);
    if (it == obj.end()) {
        if constexpr (detail::IsVector<T>::value) out.clear();
        return false;
    }
    try {
        detail::ReadValue(*it, out);
    } catch (const DataError& e) {
        throw e.Within(member);
    }
    return true;
}

// A nested record or list read by a function of the caller's: fn(const json&, T&) for one record,
// or for each element when out is a vector of records.
template <class T, class Fn>
    requires std::is_invocable_v<Fn&, const nlohmann::json&, T&>
bool Read(const nlohmann::json& obj, std::string_view member, T& out, Fn&& fn) {
    detail::RequireObject(obj);
    auto it = obj.find(member);
    if (it == obj.end()) return false;
    try {
        detail::RequireObject(*it);
        detail::CallReader(fn, *it, out);
    } catch (const DataError& e) {
        throw e.Within(member);
    }
    return true;
}

template <class T, class Fn>
    requires std::is_invocable_v<Fn&, const nlohmann::json&, T&>
bool Read(const nlohmann::json& obj, std::string_view member, std::vector<T>& out, Fn&& fn) {
    detail::RequireObject(obj);
    auto it = obj.find(member);
    if (it == obj.end()) {
        out.clear();
        return false;
    }
    try {
        if (!it->is_array()) detail::ThrowWrongType(*it, "an array");
        std::vector<T> items;
        items.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            T item{};
            try {
                detail::RequireObject((*it)[i]);
                detail::CallReader(fn, (*it)[i], item);
            } catch (const DataError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } catch (const DataError& e) {
        throw e.Within(member);
    }
    return true;
}

// Like Read, but a missing member is an error ("member 'id': missing").
template <class T, class... Fn>
void ReadRequired(const nlohmann::json& obj, std::string_view member, T& out, Fn&&... fn) {
    detail::RequireObject(obj);
    if (!obj.contains(member)) throw DataError("missing", std::string(member));
    Read(obj, member, out, std::forward<Fn>(fn)...);
}

// Parses a whole file's text into a record through its from_json; every error names the source.
template <class T>
void ReadDocument(std::string_view text, std::string_view sourceName, T& out) {
    nlohmann::json j = ParseJson(text, sourceName);
    try {
        detail::ReadValue(j, out);
    } catch (const DataError& e) {
        throw e.From(sourceName);
    }
}

// Vectors as {x, y[, z]} and rotations as {x, y, z, w}; a missing component keeps its default.
void from_json(const nlohmann::json& j, Vector2& v);
void from_json(const nlohmann::json& j, Vector3& v);
void from_json(const nlohmann::json& j, Quaternion& q);

}  // namespace engine
