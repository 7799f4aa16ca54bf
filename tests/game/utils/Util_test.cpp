/*
 * Checks small Util helpers that need no running engine: formatting amounts of money, testing text
 * for emptiness and looking for a value in a container.
 */
#include "game/utils/Util.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/Culture.h"

namespace {

TEST(UtilFormatLikeMoney, GroupsThousandsWithCommas) {
    struct Case {
        int amount;
        std::string_view expected;
    };
    // The rows sit at the edges: 999 and 1000, where the first comma appears, and -999, where the
    // sign must not count as a digit. The magnitude of the smallest int does not fit in an int, so
    // negating it before formatting would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {std::numeric_limits<int>::max(), "2,147,483,647"},
        {std::numeric_limits<int>::min(), "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::FormatLikeMoney(c.amount), c.expected) << c.amount;
}

TEST(UtilFormatLikeMoney, IgnoresTheDeviceCulture) {
    // A named local, so it lives until the end of the test and covers the call below.
    engine::ScopedCulture swapped({',', '.'});
    EXPECT_EQ(Util::FormatLikeMoney(1234567), "1,234,567");
}

TEST(UtilIsNullOrEmpty, NullEmptyAndText) {
    const std::string empty;
    const std::string text = "x";
    const char* nullText = nullptr;
    EXPECT_TRUE(Util::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(Util::IsNullOrEmpty(nullptr));
    EXPECT_TRUE(Util::IsNullOrEmpty(nullText));
    EXPECT_TRUE(Util::IsNullOrEmpty(&empty));
    EXPECT_TRUE(Util::IsNullOrEmpty(empty));
    EXPECT_TRUE(Util::IsNullOrEmpty(""));
    EXPECT_TRUE(Util::IsNullOrEmpty(std::string_view{}));
    EXPECT_FALSE(Util::IsNullOrEmpty(&text));
    EXPECT_FALSE(Util::IsNullOrEmpty(text));
    EXPECT_FALSE(Util::IsNullOrEmpty("x"));
    // The explicit length is needed: built from "\0" alone, the string would stop at the NUL and
    // be empty.
    EXPECT_FALSE(Util::IsNullOrEmpty(std::string("\0", 1)));  // a NUL byte is still content
}

TEST(UtilHas, FindsEqualElements) {
    const std::vector<int> ids{3, 5, 8};
    EXPECT_TRUE(Util::Has(ids, 5));
    EXPECT_FALSE(Util::Has(ids, 4));
    EXPECT_FALSE(Util::Has(std::vector<int>{}, 0));

    const std::array<std::string, 2> names{"Sniper", "Ally"};
    EXPECT_TRUE(Util::Has(names, "Ally"));
    // The searched value may be of another type than the elements, as long as the two compare. The
    // comparison is case-sensitive.
    EXPECT_FALSE(Util::Has(names, std::string_view("ally")));
}

}  // namespace
