#include "game/utils/Util.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/device/Culture.h"

std::string Util::FormatLikeMoney(int amount) {
    // int64 so that the magnitude of INT_MIN fits.
    const int64_t value = amount;
    const fmt::format_int magnitude(value < 0 ? -value : value);
    const std::string_view digits(magnitude.data(), magnitude.size());
    const char separator = engine::Culture::Invariant().groupSeparator;

    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}
