/*
 * Checks the tables that tie enumerators to names, in both directions and through each way of
 * printing them. One group compares the game's enums with literal lists of names, because the
 * integers are what gets stored. A typed suite then runs the same round trip over those enums and
 * over a sparse one declared here, whose values are not consecutive. The remaining tests fix the
 * edge behaviour: undefined values print as numbers, parsing is exact, and lookups work in
 * constant expressions.
 */
#include "game/enums/Enums.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

// Values that are not 0..N-1 take the scanning lookup path.
enum class SparseTestEnum : int32_t { Low = -5, Mid = 10, High = 1000 };

// The specialisation has to be declared before anything uses the table for this enum, and in the
// same namespace as the primary template, hence outside the unnamed one.
template <>
struct EnumTable<SparseTestEnum> {
    static constexpr std::array entries{
        EnumEntry<SparseTestEnum>{SparseTestEnum::Low, "Low"},
        EnumEntry<SparseTestEnum>{SparseTestEnum::Mid, "Mid"},
        EnumEntry<SparseTestEnum>{SparseTestEnum::High, "High"},
    };
};

namespace {

// Saves and level data store the integers, so the value <-> name mapping is a
// file-format contract: names listed in order of their values 0, 1, 2, ...
template <NamedEnum E>
void ExpectStoredValues(std::initializer_list<std::string_view> names) {
    // The sizes are compared first because the loop walks the expected names: an extra enumerator
    // at the end of the table would otherwise go unnoticed.
    ASSERT_EQ(EnumTable<E>::entries.size(), names.size());
    int32_t value = 0;
    for (std::string_view name : names) {
        // The integer is the running position in the list, so a name inserted in the middle shifts
        // all later ones and fails here, just as it would change the meaning of stored data.
        const auto v = static_cast<E>(value);
        EXPECT_EQ(EnumName(v), name) << "stored value " << value;
        EXPECT_EQ(EnumParse<E>(name), v) << name;
        ++value;
    }
}

TEST(EnumsStoredValues, MatchTheFileFormat) {
    // Position is value: "Player" is 0 and "Kamikaze" is 6. A new enumerator belongs at the end of
    // its list.
    ExpectStoredValues<TypeUnit>({"Player", "Rifleman", "Assault", "Sniper", "Ally", "FlyBoss", "Kamikaze"});
    ExpectStoredValues<UniqueTypeUnit>(
        {"Player", "Ally", "FlyBoss", "TerroristAK47", "TerroristSG", "TerroristPistol", "TerroristBomber",
         "TerroristSniper", "FarmTerroristAK47", "TerroristSG_Farm", "TerroristShotgun", "TerroristPowerPistol",
         "TerroristAR", "TerroristPowerSG", "Kamikaze", "TerroristRocket", "FlyBoss2", "StudyAK47",
         "KamikazeTutor"});
    ExpectStoredValues<EnemyPointRangeType>({"None", "Close", "Mid", "Far"});
    ExpectStoredValues<StrategyType>({"Hide", "Shoot", "Reload", "Rise", "Wait", "ChangeCover", "Attack1",
                                      "Attack2", "Dash", "BurstShoot", "FakeShoot", "ScaleBurstShoot",
                                      "BarrelRoll", "RocketShot", "SniperBurstShoot"});
    ExpectStoredValues<InteractiveWeaponType>({"NONE", "RIFLE", "SHOTGUN", "PISTOL", "SNIPER", "ROCKETLAUNCHER"});
    ExpectStoredValues<ItemIds>(
        {"None", "Ammo", "Microchip", "Tool", "SoftCurrency", "HardCurrency", "SkipAd", "Helicopter"});
    ExpectStoredValues<TypeTutorial>({"None", "TutorialFirstLevels", "InputTutorial", "SecondLevelUpgradeTutorial",
                                      "BuyWeaponTutorial", "SixLevelUpgradeWeaponTutorial", "CompanyBtnTutorial",
                                      "FarmBtnTutorial", "FarmBtnTutorialSecond", "GrenadeTutorial",
                                      "SecondInputTutorial", "MedKitTutorial"});
    ExpectStoredValues<InteractiveObjectType>({"ExplosiveBarrel"});
}

// The lists above compare names with integers and never mention an enumerator, so a few
// enumerators are tied to their numbers directly here.
TEST(EnumsStoredValues, IntegersReadBackAsTheirEnumerator) {
    EXPECT_EQ(static_cast<EnemyPointRangeType>(3), EnemyPointRangeType::Far);
    EXPECT_EQ(static_cast<TypeUnit>(6), TypeUnit::Kamikaze);
    EXPECT_EQ(static_cast<int32_t>(InteractiveWeaponType::SNIPER), 4);
}

// Every table, through every way of turning a value into text and back.
template <class E>
class EnumTableTest : public ::testing::Test {};

using AllEnums = ::testing::Types<TypeUnit, UniqueTypeUnit, EnemyPointRangeType, StrategyType,
                                  InteractiveWeaponType, ItemIds, TypeTutorial, InteractiveObjectType,
                                  SparseTestEnum>;
// Each TYPED_TEST below is instantiated once per type in this list; an enum left out of it gets no
// round-trip coverage.
TYPED_TEST_SUITE(EnumTableTest, AllEnums);

TYPED_TEST(EnumTableTest, EveryEntryRoundTrips) {
    using E = TypeParam;
    for (const auto& entry : EnumTable<E>::entries) {
        EXPECT_TRUE(EnumDefined(entry.value)) << entry.name;
        EXPECT_EQ(EnumName(entry.value), entry.name);
        EXPECT_EQ(EnumParse<E>(entry.name), entry.value) << entry.name;
        EXPECT_EQ(fmt::format("{}", entry.value), entry.name);
    }
}

TYPED_TEST(EnumTableTest, ValuesWithoutEntryPrintTheirNumber) {
    using E = TypeParam;
    // Starting from the smallest int lets the first entry replace it, even when that entry is
    // negative.
    int32_t largest = std::numeric_limits<int32_t>::min();
    for (const auto& entry : EnumTable<E>::entries) largest = std::max(largest, static_cast<int32_t>(entry.value));

    // The first value is one past the table, 7 for TypeUnit and 1001 for the sparse enum. For the
    // sparse enum -1 falls into the gap between -5 and 10, and the two extremes catch an index
    // computed without a range check.
    for (int32_t raw : {largest + 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        const auto v = static_cast<E>(raw);
        EXPECT_FALSE(EnumDefined(v)) << raw;
        EXPECT_EQ(EnumName(v), std::to_string(raw));
        EXPECT_EQ(fmt::format("{}", v), std::to_string(raw));
    }
}

TEST(EnumNames, UndefinedValueInMessages) {
    const auto unknown = static_cast<TypeUnit>(42);
    EXPECT_EQ(EnumName(unknown), "42");
    EXPECT_EQ(fmt::format("unit {0} spawned", unknown), "unit 42 spawned");
    std::ostringstream os;
    // Streaming has to give the same text as EnumName for a value with an entry and for one
    // without.
    os << unknown << '/' << TypeUnit::Sniper;
    EXPECT_EQ(os.str(), "42/Sniper");
}

TEST(EnumNames, FmtFormatsByNameWithStringSpecs) {
    EXPECT_EQ(fmt::format("{0}", TypeUnit::Sniper), "Sniper");
    // Width and alignment apply to the name as text: "Sniper" has six letters, so a width of 8
    // puts two spaces before it. The number of an undefined value is padded as text too.
    EXPECT_EQ(fmt::format("{:>8}|", TypeUnit::Sniper), "  Sniper|");
    EXPECT_EQ(fmt::format("{:<5}|", static_cast<TypeUnit>(42)), "42   |");
    EXPECT_EQ(fmt::format("{}-{}", StrategyType::BarrelRoll, ItemIds::SkipAd), "BarrelRoll-SkipAd");
}

TEST(EnumNames, ParseIsExactAndCaseSensitive) {
    struct Case {
        std::string_view text;
        std::optional<TypeUnit> expected;
    };
    // The near misses differ from a real name by case, by a space, or by one letter less or more.
    // "3" is refused although it is Sniper's value, so the printed number of an undefined value
    // does not parse back.
    const Case cases[] = {
        {"Sniper", TypeUnit::Sniper},
        {"Player", TypeUnit::Player},
        {"sniper", std::nullopt},
        {"SNIPER", std::nullopt},
        {" Sniper", std::nullopt},
        {"Sniper ", std::nullopt},
        {"Snipe", std::nullopt},
        {"SniperX", std::nullopt},
        {"3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(EnumParse<TypeUnit>(c.text), c.expected) << '"' << c.text << '"';
}

TEST(EnumNames, SameNameInDifferentEnumsParsesPerEnum) {
    EXPECT_EQ(EnumParse<UniqueTypeUnit>("Kamikaze"), UniqueTypeUnit::Kamikaze);
    // The same name stands for 14 in one enum and 6 in the other, so a stored integer means
    // something only together with its enum.
    EXPECT_EQ(static_cast<int32_t>(*EnumParse<UniqueTypeUnit>("Kamikaze")), 14);
    EXPECT_EQ(static_cast<int32_t>(*EnumParse<TypeUnit>("Kamikaze")), 6);
    EXPECT_EQ(EnumParse<InteractiveWeaponType>("Sniper"), std::nullopt);  // names are upper case there
}

TEST(EnumNames, UsableAtCompileTime) {
    // A failure here stops the build instead of the test run. The value 7 is the first after
    // Kamikaze, and 0 lies in the sparse enum's gap.
    static_assert(EnumDefined(TypeUnit::Ally));
    static_assert(!EnumDefined(static_cast<TypeUnit>(7)));
    static_assert(EnumParse<EnemyPointRangeType>("Mid") == EnemyPointRangeType::Mid);
    static_assert(EnumDefined(SparseTestEnum::Low) && !EnumDefined(static_cast<SparseTestEnum>(0)));
}

}  // namespace
