#pragma once

// Name tables for the game's enumerations. Logs, UI messages and the save file
// print enum values by name; a value with no entry prints as its number, so a
// corrupt or newer save still shows something readable instead of failing.
//
// Each enumeration specialises EnumTable right after its definition:
//
//   template <> struct EnumTable<TypeUnit> {
//       static constexpr std::array entries{
//           EnumEntry<TypeUnit>{TypeUnit::Player, "Player"}, ...};
//   };
//
// Lookups never allocate: dense tables (values 0..N-1 in order) index directly,
// others scan a handful of entries.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumTable<E>::entries.size() } -> std::convertible_to<std::size_t>;
    { EnumTable<E>::entries[0].name } -> std::convertible_to<std::string_view>;
};

namespace enum_detail {

template <class E>
constexpr auto ToInt(E v) noexcept {
    return static_cast<std::underlying_type_t<E>>(v);
}

// Catches copy-paste slips in a table (a repeated value or name) at compile time.
template <NamedEnum E>
constexpr bool IsWellFormed() {
    constexpr auto& entries = EnumTable<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name.empty()) return false;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[i].value == entries[j].value) return false;
            if (entries[i].name == entries[j].name) return false;
        }
    }
    return true;
}

template <NamedEnum E>
constexpr bool IsDense() {
    constexpr auto& entries = EnumTable<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (ToInt(entries[i].value) != static_cast<std::underlying_type_t<E>>(i)) return false;
    }
    return true;
}

// Empty view when the value has no entry (names are never empty).
template <NamedEnum E>
constexpr std::string_view FindName(E v) noexcept {
    static_assert(IsWellFormed<E>(), "EnumTable has a duplicate or empty entry");
    constexpr auto& entries = EnumTable<E>::entries;
    if constexpr (IsDense<E>()) {
        const auto i = ToInt(v);
        if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) return {};
        return entries[static_cast<std::size_t>(i)].name;
    } else {
        for (const auto& e : entries) {
            if (e.value == v) return e.name;
        }
        return {};
    }
}

}  // namespace enum_detail

template <NamedEnum E>
constexpr bool EnumDefined(E v) noexcept {
    return !enum_detail::FindName(v).empty();
}

// Name of v, or its decimal number when v has no entry.
template <NamedEnum E>
std::string EnumName(E v) {
    const std::string_view name = enum_detail::FindName(v);
    if (!name.empty()) return std::string(name);
    return fmt::format_int(static_cast<long long>(enum_detail::ToInt(v))).str();
}

// Exact, case-sensitive match on the names only (numbers are not accepted).
template <NamedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) noexcept {
    static_assert(enum_detail::IsWellFormed<E>(), "EnumTable has a duplicate or empty entry");
    for (const auto& e : EnumTable<E>::entries) {
        if (e.name == name) return e.value;
    }
    return std::nullopt;
}

// fmt::format("{}", TypeUnit::Sniper) == "Sniper"; width/alignment work as for strings.
template <NamedEnum E>
struct fmt::formatter<E, char> : fmt::formatter<std::string_view, char> {
    template <class FormatContext>
    auto format(E v, FormatContext& ctx) const -> decltype(ctx.out()) {
        const std::string_view name = enum_detail::FindName(v);
        if (!name.empty()) return fmt::formatter<std::string_view, char>::format(name, ctx);
        const fmt::format_int number(static_cast<long long>(enum_detail::ToInt(v)));
        return fmt::formatter<std::string_view, char>::format(
            std::string_view(number.data(), number.size()), ctx);
    }
};

// Streams (test failure messages, string streams) print the same text as fmt.
template <NamedEnum E>
std::ostream& operator<<(std::ostream& os, E v) {
    const std::string_view name = enum_detail::FindName(v);
    if (!name.empty()) return os << name;
    return os << static_cast<long long>(enum_detail::ToInt(v));
}
