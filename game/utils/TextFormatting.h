#pragma once

// Number and time texts for the HUD and menus. Decimal points follow the
// device culture (engine::Culture::Current()).

#include <cstdint>
#include <string>
#include <string_view>

class TextFormatting {
public:
    TextFormatting() = delete;

    // Timers use this value for "never runs out".
    static constexpr int64_t kInfiniteTime = 2147483647;

    // Short amount text: 999 -> "999", 1234 -> "1.23K", 123456 -> "123.5K",
    // 1500000 -> "1.5M", 250000000 -> "250M", 12.5 -> "12.50". Halves round away
    // from zero: for an int on the exact decimal quotient (1005 -> "1.01K"), for a
    // float on its exact binary value (1.005f stays "1.00", the float being
    // 1.00499...). Negative numbers print truncated to whole units.
    static std::string ToKiloFormat(int num);
    static std::string ToKiloFormat(float num);

    // "HH:MM[:SS]" when hours are present or requested, otherwise "MM[:SS]".
    // Without seconds, a last partial minute shows as 01 so a timer never reads 00
    // while still running. kInfiniteTime prints "∞".
    static std::string GetNumericTime(int64_t time, bool needHours, bool needSeconds);

    // Localisation tables encode non-ASCII letters as "&#1055;"; turns every such
    // decimal entity into UTF-8. Entities naming no valid code point stay as they are.
    static std::string AsciiToUnicode(std::string_view text);
};
