/*
 * Checks two text steps that come before drawing: splitting a label's markup into runs of one
 * style, and turning text into capitals. The run cases state the text, colour, weight and size of
 * each expected run against one shared base style. A separate test parses twice into the same
 * container to show that nothing of the first label stays behind. The capitals cases cover several
 * alphabets, the Turkish rule and bytes that are not valid UTF-8.
 */
#include "render/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using engine::Color;
using render::TextCasing;

namespace {

// The label's own style: a faded white, 30 pixels, on a canvas drawn at half size.
render::TextStyle BaseStyle() {
    render::TextStyle style;
    style.color = {1, 1, 1, 0.8f};
    style.fontSize = 30.0f;
    // Applies to sizes written in tags, not to fontSize, which is already in pixels: <size=80>
    // gives 80 * 0.5 = 40, while untagged text stays at 30.
    style.sizeScale = 0.5f;
    return style;
}
const Color kBase{1, 1, 1, 0.8f};

struct Run {
    std::string text;
    Color color;
    // This default and the next repeat BaseStyle's weight and size, so a case spells out only what
    // its tags change.
    bool bold = false;
    float fontSize = 30.0f;
};

struct RichCase {
    std::string name;
    std::string text;
    bool richText;
    std::vector<Run> runs;
};

void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoRunsOfOneStyle) {
    const RichCase& c = GetParam();
    render::TextRuns runs;
    render::ParseRichText(c.text, c.richText, BaseStyle(), runs);
    // Stops the test on a differing count, because the loop indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        EXPECT_EQ(runs[i].color, c.runs[i].color) << fmt::format("{}", runs[i].color);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        EXPECT_FLOAT_EQ(runs[i].fontSize, c.runs[i].fontSize);
    }
}

// Colours named without an alpha count as opaque, so these take the label's own 0.8.
const Color kRed{1, 0, 0, 0.8f}, kBlue{0, 0, 1, 0.8f};

// A closing tag returns to the style outside it: in Nested, C is red again after the blue B. Tags
// that are unknown or do not read stay as text and do not split the run, whereas stray closing
// tags vanish and leave "abc" as one run. Stretches without text make no run at all. In
// HexColourWithAlpha, 0x80 is 128, so the alpha is 0.8 * 128 / 255, about 0.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Reload", true, {{"Reload", kBase}}},
        RichCase{"Bold", "a <b>b</b> c", true, {{"a ", kBase}, {"b", kBase, true}, {" c", kBase}}},
        RichCase{"HexColour", "x<color=#ff0000>12</color>y", true, {{"x", kBase}, {"12", kRed}, {"y", kBase}}},
        // The tag's alpha times the label's, so a fading label fades whole.
        RichCase{"HexColourWithAlpha", "<color=#00FF0080>g</color>", true, {{"g", {0, 1, 0, 0.8f * 128 / 255.0f}}}},
        RichCase{"ShortHexColour", "<color=#f00>r</color>", true, {{"r", kRed}}},
        RichCase{"NamedColour", "<color=yellow>!</color>", true, {{"!", {1, 1, 0, 0.8f}}}},
        RichCase{"QuotedNamedColour", "<color=\"red\">r</color>", true, {{"r", kRed}}},
        // <size> is in canvas units, as the label's own size was before the canvas scaled it.
        RichCase{"Size", "a<size=80>B</size>", true, {{"a", kBase}, {"B", kBase, false, 40.0f}}},
        RichCase{"Nested", "<b><color=red>A<color=blue>B</color>C</color></b>D", true,
                 {{"A", kRed, true}, {"B", kBlue, true}, {"C", kRed, true}, {"D", kBase}}},
        RichCase{"TagNamesIgnoreCase", "<B>x</B>", true, {{"x", kBase, true}}},
        RichCase{"UnknownTagKeptAsText", "<i>x</i> <sprite=3>", true, {{"<i>x</i> <sprite=3>", kBase}}},
        RichCase{"ColourThatDoesNotReadKeptAsText", "<color=#zz>x", true, {{"<color=#zz>x", kBase}}},
        RichCase{"StrayClosingTagDropped", "a</b>b</color>c", true, {{"abc", kBase}}},
        RichCase{"UnclosedAngleBracketKept", "a < b", true, {{"a < b", kBase}}},
        RichCase{"RichTextOffKeepsTags", "<b>x</b>", false, {{"<b>x</b>", kBase}}},
        RichCase{"OnlyTagsDrawNothing", "<b></b><color=red></color>", true, {}},
        RichCase{"UnclosedTagRunsToTheEnd", "<b>x", true, {{"x", kBase, true}}}),
    [](const auto& info) { return info.param.name; });

TEST(TextRunsTest, ALaterLabelReusesTheRunsOfAnEarlierOneWithoutKeepingItsText) {
    render::TextRuns runs;
    render::ParseRichText("a<b>b</b>c", true, BaseStyle(), runs);
    ASSERT_EQ(runs.size(), 3u);
    // The same container is passed again: it has to shrink from three runs to one, and the first
    // run must lose its old "a".
    render::ParseRichText("z", true, BaseStyle(), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "z");
    EXPECT_FALSE(runs[0].bold);
}

struct UpperCase {
    std::string name;
    std::string text;
    TextCasing casing;
    std::string expected;
};

void PrintTo(const UpperCase& c, std::ostream* os) { *os << c.name; }

class UpperCaseTest : public ::testing::TestWithParam<UpperCase> {};

TEST_P(UpperCaseTest, CapitalisesByCodePoint) {
    EXPECT_EQ(render::ToUpperCase(GetParam().text, GetParam().casing), GetParam().expected);
}

// By default both i and dotless ı become I; under the Turkish rule i becomes İ and only ı becomes
// I. The capital of ÿ lies outside Latin-1, so it cannot be found by the block's fixed offset. The
// bytes C1 A1 would decode to "a" if overlong forms were accepted, so they must come through
// unchanged. The split literals are needed because "\xff" followed directly by b would read b as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperCaseTest,
    ::testing::Values(
        UpperCase{"Ascii", "Reload 12x!", TextCasing::Default, "RELOAD 12X!"},
        UpperCase{"Latin1", "àéîõüçñøþ ÿ", TextCasing::Default, "ÀÉÎÕÜÇÑØÞ Ÿ"},
        UpperCase{"Latin1WithoutCapitals", "ß ÷ µ", TextCasing::Default, "ß ÷ µ"},
        UpperCase{"LatinExtendedA", "ğşčřžőłąę", TextCasing::Default, "ĞŞČŘŽŐŁĄĘ"},
        UpperCase{"DotlessIElsewhere", "ıi", TextCasing::Default, "II"},
        UpperCase{"TurkishDottedAndDotlessI", "silah ığdır", TextCasing::Turkish, "SİLAH IĞDIR"},
        UpperCase{"Cyrillic", "привет, ёж ґ", TextCasing::Default, "ПРИВЕТ, ЁЖ Ґ"},
        UpperCase{"CapitalsAndDigitsStay", "ÄÖ İ 123 ЖЯ", TextCasing::Default, "ÄÖ İ 123 ЖЯ"},
        UpperCase{"BytesThatAreNotUtf8PassThrough", "a\xff" "b\xd0", TextCasing::Default, "A\xff" "B\xd0"},
        UpperCase{"OverlongFormPassesThrough", "\xc1\xa1z", TextCasing::Default, "\xc1\xa1Z"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
