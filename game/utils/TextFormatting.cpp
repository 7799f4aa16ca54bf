#include "game/utils/TextFormatting.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/device/Culture.h"

namespace {

constexpr std::string_view kInfinitySymbol = "∞";

// Digits of |v| (finite) rounded half away from zero to `decimals` places.
struct RoundedDecimal {
    bool negative = false;
    std::string integer;
    std::string fraction;  // exactly `decimals` digits
};

RoundedDecimal RoundHalfAwayFromZero(double v, int decimals) {
    // Forty places are as good as the exact expansion here: a double near a
    // rounding boundary (a multiple of 0.005, so >= 0.005) has an ulp of at
    // least 2^-60, and its distance to the boundary, when not zero, is far above
    // 1e-40. So fmt's correct rounding at the 40th place never moves a digit we read.
    const std::string exact = fmt::format("{:.40f}", v);
    RoundedDecimal out;
    out.negative = exact.front() == '-';
    const std::size_t begin = out.negative ? 1 : 0;
    const std::size_t dot = exact.find('.');
    const auto places = static_cast<std::size_t>(decimals);

    std::string digits = exact.substr(begin, dot - begin) + exact.substr(dot + 1, places);
    if (exact[dot + 1 + places] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    out.integer = digits.substr(0, digits.size() - places);
    out.fraction = digits.substr(digits.size() - places);
    if (digits.find_first_not_of('0') == std::string::npos) out.negative = false;
    return out;
}

// Custom patterns "0.#" / "0.##": trailing zeros and a bare separator dropped.
std::string FormatTrimmed(double v, int maxDecimals, char separator) {
    RoundedDecimal r = RoundHalfAwayFromZero(v, maxDecimals);
    const std::size_t last = r.fraction.find_last_not_of('0');
    r.fraction.resize(last == std::string::npos ? 0 : last + 1);
    std::string text = r.negative ? "-" : "";
    text += r.integer;
    if (!r.fraction.empty()) {
        text += separator;
        text += r.fraction;
    }
    return text;
}

// Standard "F" pattern: always `decimals` places.
std::string FormatFixed(double v, int decimals, char separator) {
    const RoundedDecimal r = RoundHalfAwayFromZero(v, decimals);
    std::string text = r.negative ? "-" : "";
    text += r.integer;
    text += separator;
    text += r.fraction;
    return text;
}

// n / divisor (n > 0) rounded half away from zero to at most `decimals` places, trailing zeros and a
// bare separator dropped, in whole numbers throughout.
std::string Quotient(int64_t n, int64_t divisor, int decimals, char separator) {
    const int64_t scale = decimals == 1 ? 10 : 100;
    const int64_t scaled = (2 * n * scale + divisor) / (2 * divisor);
    std::string text = fmt::format_int(scaled / scale).str();
    std::string fraction = fmt::format("{:0{}}", scaled % scale, decimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
        text += separator;
        text += fraction;
    }
    return text;
}

// Saturating float -> int64 (a plain cast of NaN or an out-of-range value is UB).
int64_t TruncateToInt64(float f) {
    if (std::isnan(f)) return 0;
    constexpr float kTwoPow63 = 9223372036854775808.0f;
    if (f >= kTwoPow63) return std::numeric_limits<int64_t>::max();
    if (f < -kTwoPow63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(f);
}

std::string TwoDigits(int64_t v) {
    return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v);
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string TextFormatting::ToKiloFormat(int num) {
    // On the exact quotient: through a float or double 1005 / 1000 would be 1.00499... and round down.
    const char separator = engine::Culture::Current().decimalSeparator;
    const int64_t n = num;
    if (n >= 100000000) return Quotient(n, 1000000, 1, separator) + "M";
    if (n >= 1000000) return Quotient(n, 1000000, 2, separator) + "M";
    if (n >= 100000) return Quotient(n, 1000, 1, separator) + "K";
    if (n >= 1000) return Quotient(n, 1000, 2, separator) + "K";
    return fmt::format_int(n).str();
}

std::string TextFormatting::ToKiloFormat(float num) {
    const char separator = engine::Culture::Current().decimalSeparator;
    // +inf would land in the millions branch; NaN and -inf fall through to the
    // saturating integer cast.
    if (std::isinf(num) && num > 0) return std::string(kInfinitySymbol);
    const double value = num;
    if (num >= 100000000.0f) return FormatTrimmed(value / 1000000.0, 1, separator) + "M";
    if (num >= 1000000.0f) return FormatTrimmed(value / 1000000.0, 2, separator) + "M";
    if (num >= 100000.0f) return FormatTrimmed(value / 1000.0, 1, separator) + "K";
    if (num >= 1000.0f) return FormatTrimmed(value / 1000.0, 2, separator) + "K";
    if (std::fmod(num * 100.0f, 100.0f) > 0.0f) return FormatFixed(value, 2, separator);
    return fmt::format_int(TruncateToInt64(num)).str();
}

std::string TextFormatting::GetNumericTime(int64_t time, bool needHours, bool needSeconds) {
    if (time == kInfiniteTime) return std::string(kInfinitySymbol);

    // Floor division without multiplying back, which could overflow near INT64_MIN.
    int64_t hours = time / 3600;
    int64_t rest = time % 3600;
    if (rest < 0) {
        rest += 3600;
        --hours;
    }
    int64_t minutes = rest / 60;
    const int64_t seconds = rest % 60;
    if (!needSeconds && hours == 0 && minutes == 0 && seconds > 0) minutes = 1;

    std::string text;
    if (hours > 0 || needHours) {
        text = TwoDigits(hours) + ":" + TwoDigits(minutes);
    } else {
        text = TwoDigits(minutes);
    }
    if (needSeconds) {
        text += ':';
        text += TwoDigits(seconds);
    }
    return text;
}

std::string TextFormatting::AsciiToUnicode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            std::size_t j = i + 2;
            char32_t code = 0;
            bool inRange = true;
            while (j < text.size() && IsDigit(text[j])) {
                if (inRange) {
                    code = code * 10 + static_cast<char32_t>(text[j] - '0');
                    inRange = code <= 0x10FFFF;
                }
                ++j;
            }
            const bool isEntity = j > i + 2 && j < text.size() && text[j] == ';';
            const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
            if (isEntity && inRange && !isSurrogate) {
                AppendUtf8(out, code);
                i = j + 1;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}
