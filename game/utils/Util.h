#pragma once

// Small helpers shared across the game code. Grouped by topic; add new groups
// as their own commented section.

#include <cstddef>
#include <string>
#include <string_view>

class Util {
public:
    Util() = delete;

    // ---- Text ---------------------------------------------------------------

    // Whole amount with invariant thousands separators: 1234567 -> "1,234,567".
    // Prices look the same on every device, whatever its culture.
    static std::string FormatLikeMoney(int amount);

    static bool IsNullOrEmpty(const std::string* text) noexcept { return text == nullptr || text->empty(); }
    static bool IsNullOrEmpty(const char* text) noexcept { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(std::nullptr_t) noexcept { return true; }
    static bool IsNullOrEmpty(std::string_view text) noexcept { return text.empty(); }

    // ---- Collections --------------------------------------------------------

    // True when any element of range compares equal to value.
    template <class Range, class T>
    static bool Has(const Range& range, const T& value) {
        for (const auto& item : range) {
            if (item == value) return true;
        }
        return false;
    }

    // ---- Economy ------------------------------------------------------------

    static float GetCurrencyExchanged(float value, float rate) noexcept { return value * rate; }
};
