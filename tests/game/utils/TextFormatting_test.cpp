/*
 * Pins the exact text made from numbers, durations and numeric character entities. Most cases sit
 * in tables of input and expected string, run in a loop that adds the input to a failure message.
 * The short number form depends on the current culture, which is shared state, so the tests change
 * it through scoped objects that put the old one back. Many rows sit on a boundary, such as a
 * rounding tie, a change of unit or the end of an integer range, and a change in the arithmetic
 * shows there first.
 */
#include "game/utils/TextFormatting.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/device/Culture.h"

namespace {

// Decimal separator first, then group separator: the reverse of the invariant culture.
const engine::Culture kCommaDecimal{',', '.'};

// The number type is a parameter because it changes the result: the int 1005 gives 1.01K from an
// exact quotient, while the float 1.005f lies just under the tie and gives 1.00.
template <class Number>
struct KiloCase {
    Number num;
    std::string_view expected;
};

// Runs with the invariant culture even if a previous test leaked a change.
class ToKiloFormatTest : public ::testing::Test {
protected:
    engine::ScopedCulture culture_{engine::Culture::Invariant()};
};

TEST_F(ToKiloFormatTest, IntThresholdsAndPatterns) {
    // The size of the number picks the pattern before rounding: two decimals at most from 1000,
    // one from 100000, then the same again from 1e6 and 1e8 with M. So 123456 is 123.456 and
    // prints 123.5K, and 999999 rounds to 1000K without moving on to 1M. Trailing zeros are
    // dropped.
    const KiloCase<int> cases[] = {
        {0, "0"},
        {5, "5"},
        {999, "999"},
        {1000, "1K"},
        {1234, "1.23K"},
        {1200, "1.2K"},
        {99999, "100K"},  // 99.999 rounds up to a whole hundred: no separator left
        {100000, "100K"},
        {123456, "123.5K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1500000, "1.5M"},
        {9999999, "10M"},
        {99999999, "100M"},      // becomes 1e8 as a float, so the "0.#M" branch
        {123456789, "123.5M"},   // float 123456792
        {250000000, "250M"},
        {std::numeric_limits<int>::max(), "2147.5M"},
        {-5, "-5"},
        {-1500, "-1500"},  // negatives never take the K/M branches
        {std::numeric_limits<int>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormatting::ToKiloFormat(c.num), c.expected) << c.num;
}

// Halves round away from zero: an int on its exact decimal quotient, a float on
// its exact binary value; banker's rounding would give different answers here.
TEST_F(ToKiloFormatTest, HalfWayRoundingIsPinned) {
    // Each quotient is rounded once, from its full value. 1004 is 1.004, which rounds to 1.00 and
    // loses its zeros, and 100049 is 100.049, which becomes 100.0 at one decimal and prints 100K.
    const KiloCase<int> cases[] = {
        {1125, "1.13K"},         // 1.125 exactly: tie goes up (banker's: 1.12)
        {150250, "150.3K"},      // 150.25 exactly (banker's: 150.2)
        {100250, "100.3K"},
        {1125000, "1.13M"},
        {125250000, "125.3M"},   // 125.25 exactly
        {1005, "1.01K"},         // 1.005 exactly (a double would be 1.00499999...)
        {1015, "1.02K"},         // 1.015 (double 1.01499999...)
        {1004, "1K"},
        {1000500, "1M"},         // 1.0005: the third place decides nothing
        {1005000, "1.01M"},
        {100050, "100.1K"},      // 100.05 (double 100.0499999...)
        {100049, "100K"},
        {1235, "1.24K"},         // 1.23500000...1
        {150050, "150.1K"},      // 150.0500000...1
        {125050000, "125.1M"},   // 125.05 (double 125.0499999...)
        {2345000, "2.35M"},      // 2.3450000...2
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormatting::ToKiloFormat(c.num), c.expected) << c.num;

    // Below 1000 a float with a fraction keeps both decimals, zeros included, so 1.005f prints
    // 1.00 and not 1.
    const KiloCase<float> fixed[] = {
        {12.125f, "12.13"},  // exact tie
        {0.125f, "0.13"},
        {2.675f, "2.67"},    // float 2.67499995...
        {1.005f, "1.00"},    // float 1.00499999...
    };
    for (const auto& c : fixed) EXPECT_EQ(TextFormatting::ToKiloFormat(c.num), c.expected) << c.num;
}

TEST_F(ToKiloFormatTest, FloatFractionsAndTruncation) {
    // Whether the value is whole is decided before rounding: 12.0f prints without decimals, but
    // 0.001f has a fraction and prints 0.00. Truncating -0.5f gives a plain 0 with no minus sign.
    const KiloCase<float> cases[] = {
        {12.5f, "12.50"},
        {0.5f, "0.50"},
        {0.29f, "0.29"},
        {999.99f, "999.99"},
        {999.999f, "1000.00"},  // below the K threshold, so fixed point rounds it up
        {0.001f, "0.00"},
        {12.0f, "12"},
        {-12.5f, "-12"},        // negative: truncated, never fixed point
        {-0.5f, "0"},
        {1234.5f, "1.23K"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormatting::ToKiloFormat(c.num), c.expected) << c.num;
}

TEST_F(ToKiloFormatTest, NonFiniteValuesAreSafe) {
    EXPECT_EQ(TextFormatting::ToKiloFormat(std::numeric_limits<float>::infinity()), "∞");
    EXPECT_EQ(TextFormatting::ToKiloFormat(std::numeric_limits<float>::quiet_NaN()), "0");
    // Negatives are truncated to a 64-bit integer, and converting a float outside that range is
    // undefined in C++. Both this value and -1e30 must therefore come out as the lowest int64.
    EXPECT_EQ(TextFormatting::ToKiloFormat(-std::numeric_limits<float>::infinity()), "-9223372036854775808");
    EXPECT_EQ(TextFormatting::ToKiloFormat(-1e30f), "-9223372036854775808");
    // M is the largest unit, so about 3.4e38 divided by a million still leaves 33 digits to print.
    EXPECT_EQ(TextFormatting::ToKiloFormat(std::numeric_limits<float>::max()),
              "340282346638528895621446116573184M");
}

TEST_F(ToKiloFormatTest, UsesTheCurrentDecimalSeparator) {
    // Lies over the invariant culture that the fixture holds; the innermost scope decides until it
    // ends.
    engine::ScopedCulture comma(kCommaDecimal);
    const KiloCase<float> cases[] = {
        {1234.0f, "1,23K"}, {123456.0f, "123,5K"}, {1500000.0f, "1,5M"}, {12.5f, "12,50"},
        {1000.0f, "1K"},    {999.0f, "999"},       {-12.5f, "-12"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormatting::ToKiloFormat(c.num), c.expected) << c.num;
}

TEST(Culture, ScopedCultureRestoresThePreviousOne) {
    const engine::Culture before = engine::Culture::Current();
    {
        engine::ScopedCulture comma(kCommaDecimal);
        EXPECT_EQ(engine::Culture::Current(), kCommaDecimal);
        {
            engine::ScopedCulture dot(engine::Culture::Invariant());
            EXPECT_EQ(TextFormatting::ToKiloFormat(1234), "1.23K");
        }
        // Leaving the inner scope must bring back the comma culture, the one in force when that
        // scope began, and not a fixed default.
        EXPECT_EQ(TextFormatting::ToKiloFormat(1234), "1,23K");
    }
    EXPECT_EQ(engine::Culture::Current(), before);
    EXPECT_EQ(engine::Culture::Invariant().decimalSeparator, '.');
    EXPECT_EQ(engine::Culture::Invariant().groupSeparator, ',');
}

TEST(GetNumericTime, Layouts) {
    struct Case {
        int64_t time;
        bool needHours;
        bool needSeconds;
        std::string_view expected;
    };
    // Hours appear when asked for or when they are not zero, so 3725 = 1 h 2 min 5 s needs no flag
    // for them. Without seconds, 1 to 59 seconds count as one minute, while 0 stays 00. For -1 the
    // floor gives -1 h, and the 3599 s left over are 59:59.
    const Case cases[] = {
        {59, false, false, "01"},  // a running last minute never shows 00
        {3725, false, true, "01:02:05"},
        {125, true, false, "00:02"},
        {0, false, false, "00"},
        {0, false, true, "00:00"},
        {0, true, true, "00:00:00"},
        {60, false, false, "01"},
        {119, false, false, "01"},  // seconds dropped, not rounded
        {30, true, false, "00:01"},
        {59, false, true, "00:59"},
        {3600, false, false, "01:00"},
        {3601, false, false, "01:00"},  // the bump applies only when hours are 0
        {86399, false, true, "23:59:59"},
        {360000, false, false, "100:00"},
        {TextFormatting::kInfiniteTime - 1, false, false, "596523:14"},
        {-1, true, true, "-01:59:59"},  // floor division
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFormatting::GetNumericTime(c.time, c.needHours, c.needSeconds), c.expected)
            << c.time << " hours=" << c.needHours << " seconds=" << c.needSeconds;
    }
}

TEST(GetNumericTime, InfiniteTimeIgnoresTheLayout) {
    for (bool needHours : {false, true}) {
        for (bool needSeconds : {false, true}) {
            EXPECT_EQ(TextFormatting::GetNumericTime(TextFormatting::kInfiniteTime, needHours, needSeconds), "∞");
        }
    }
    // The infinite value is matched exactly and is no threshold: one second more is an ordinary
    // time again.
    EXPECT_EQ(TextFormatting::GetNumericTime(TextFormatting::kInfiniteTime + 1, false, false), "596523:14");
}

TEST(GetNumericTime, ExtremeValuesDoNotOverflow) {
    // The largest value is 2562047788015215 whole hours plus 1807 s, which is 30:07.
    EXPECT_EQ(TextFormatting::GetNumericTime(std::numeric_limits<int64_t>::max(), false, true),
              "2562047788015215:30:07");
    // Floored to -2562047788015216 hours, the smallest value leaves 1792 s, which is 29:52.
    // Negating it first would overflow, as int64 has no positive counterpart for it.
    EXPECT_EQ(TextFormatting::GetNumericTime(std::numeric_limits<int64_t>::min(), true, true),
              "-2562047788015216:29:52");
}

TEST(AsciiToUnicode, ReplacesDecimalEntities) {
    struct Case {
        std::string_view input;
        std::string_view expected;
    };
    // Text that is not a valid entity is copied unchanged, and the scan goes on soon enough to
    // catch an entity starting inside it: "&#&#65;" keeps its first two characters and still
    // decodes the A. Valid numbers come out as UTF-8. Surrogates, 55296 to 57343, are not
    // characters of their own and stay as text, and the very long number must not wrap round into
    // a valid code.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"&#1055;&#1088;&#1080;", "При"},
        {"a&#65;b", "aAb"},
        {"&#0065;", "A"},
        {"&#233;t&#233;", "été"},
        {"&#8364;", "€"},
        {"&#128512;", "😀"},
        {"&#1114111;", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last code point
        {"&&#65;", "&A"},
        {"&#&#65;", "&#A"},
        {"&#65;&#66", "A&#66"},  // no closing ';'
        {"&#;", "&#;"},
        {"&#x41;", "&#x41;"},    // hex entities are not ours
        {"&# 65;", "&# 65;"},
        {"&#1114112;", "&#1114112;"},  // past U+10FFFF
        {"&#55357;", "&#55357;"},      // lone surrogate
        {"&#57343;", "&#57343;"},
        {"&#99999999999999999999999;", "&#99999999999999999999999;"},
        {"&", "&"},
        {"&#", "&#"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextFormatting::AsciiToUnicode(c.input), c.expected) << c.input;
}

TEST(AsciiToUnicode, DecodesNul) {
    // The length is given because a string built from the bare literal would stop at the NUL.
    EXPECT_EQ(TextFormatting::AsciiToUnicode("a&#0;b"), std::string("a\0b", 3));
}

}  // namespace
