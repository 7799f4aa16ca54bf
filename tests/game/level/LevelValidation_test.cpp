/*
 * Runs the level checks over small levels built in memory and compares the reported lines with
 * expected ones. A fixture for the requested level kind is built first and must be sound. A table
 * case then changes that copy, validates it with or without unit presets, and matches the start of
 * each reported line in order. The fixtures and the table therefore depend on each other: a
 * fixture that picks up a fault of its own adds a line to the cases built on it. Two further tests
 * cover how a file name maps to a level kind and which campaign files must exist.
 */
#include "game/level/LevelValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/presets/PresetLibrary.h"
#include "tests/game/level/LevelFixtures.h"

using engine::Vector3;
using level_test::Id;
using U = UniqueTypeUnit;
using R = EnemyPointRangeType;

namespace {

// One preset per kind the checks tell apart.
PresetLibrary SmallPresets() {
    PresetLibrary library;
    library.unitPresetCollection = std::make_shared<UnitPresetCollection>();
    // Captures the library by reference and appends to its collection, so the collection must be
    // created before the first call.
    auto add = [&](U unique, TypeUnit kind) {
        auto p = std::make_shared<UnitPreset>();
        p->_uniqueTypeUnit = unique;
        p->_typeUnit = kind;
        library.unitPresetCollection->_unitPresets.push_back(p);
    };
    add(U::Player, TypeUnit::Player);
    add(U::Ally, TypeUnit::Ally);
    add(U::FlyBoss, TypeUnit::FlyBoss);
    add(U::TerroristAK47, TypeUnit::Rifleman);
    add(U::TerroristShotgun, TypeUnit::Assault);
    add(U::TerroristSniper, TypeUnit::Sniper);
    add(U::Kamikaze, TypeUnit::Kamikaze);
    // Shares the Rifleman kind with the AK47 unit, so the two differ in these checks only by the
    // order set below. That lets the order cases swap one for the other without upsetting the
    // spawn range rule.
    add(U::TerroristRocket, TypeUnit::Rifleman);
    // The commander's assignment classes: snipers only replace, rocket units wait for a thin field.
    library.unitPresetCollection->GetPresetID(Id(U::TerroristSniper))->_order = 1;
    // The order is written through a lookup by id, so the preset must already have been added
    // above. Presets not touched here keep their default order, and the AK47 unit among them
    // counts as one the commander sends first.
    library.unitPresetCollection->GetPresetID(Id(U::TerroristRocket))->_order = 2;
    return library;
}

// The smallest sound boss level: one unit for one spawn record, and a path of exactly three
// points. A second unit or a missing path point is a fault, which is what the boss cases produce.
BaseLevelHolder BossLevel() {
    BaseLevelHolder level;
    BaseWaypoint wp;
    wp.hidePos = {0, 0, 5};
    BaseEnemyPoint boss;
    boss.spawnPoint = {0, 10, 40};
    // Hover point and two flanks: a flight path, not shooting points.
    boss.coverPoints = {{0, 6, 25}, {-8, 6, 22}, {8, 6, 22}};
    BaseWave wave;
    wave.enemies = {boss};
    wave.idUnitPresets = {Id(U::FlyBoss)};
    wp.waves = {wave};
    level.waypoints = {wp};
    return level;
}

// Adds a single ally to the campaign fixture. Clearing that one entry is enough to break the rule
// that such a level needs an ally, and its preset id must name a unit of kind Ally.
BaseLevelHolder SniperLevel() {
    BaseLevelHolder level = level_test::SoundCampaignLevel();
    level.allyPoints = {{false, false, {4, 0, 2}, {4, 0, 6}, {}, Id(U::Ally)}};
    return level;
}

// The wave is empty, with neither units nor spawn records, yet it has to be there so that the
// waypoint does not count as having no wave.
BaseLevelHolder TestRange() {
    BaseLevelHolder level;
    BaseWaypoint wp;
    wp.hidePos = {0, 0, 3};
    wp.waves = {BaseWave{}};
    level.waypoints = {wp};
    return level;
}

// Returns a new level by value, so a case can damage its copy without affecting the next one.
// Sniper and Farm share a fixture because the same ally and first-wave rules are tested on both.
// Campaign leaves the switch and reaches the final return, as would a value without a case of its
// own.
BaseLevelHolder ForKind(LevelKind kind) {
    switch (kind) {
        case LevelKind::Boss: return BossLevel();
        case LevelKind::Sniper:
        case LevelKind::Farm: return SniperLevel();
        case LevelKind::Test: return TestRange();
        case LevelKind::Campaign: break;
    }
    return level_test::SoundCampaignLevel();
}

// Returns a reference into the level, so edits through it change the level under test. The at()
// calls throw on a wrong index, so a case that no longer fits the fixture fails instead of writing
// out of bounds.
BaseWave& Wave(BaseLevelHolder& l, int w, int v) { return l.waypoints.at(w).waves.at(v); }
BaseEnemyPoint& Spawn(BaseLevelHolder& l, int w, int v, int e) { return Wave(l, w, v).enemies.at(e); }

// One row of the table: which fixture to start from, how to change it, and what must be reported.
// An empty faults list states that the change is allowed, which pins the tolerated side of a rule.
struct Case {
    const char* name;
    LevelKind kind;
    // When false the validator gets a null preset pointer and skips the unit lookups: the unknown
    // id 99 is a fault with presets and passes without them.
    bool withPresets;
    std::function<void(BaseLevelHolder&)> breakIt;
    std::vector<std::string> faults;  // each the start of one reported line, in order
};

}  // namespace

// Guards the starting point of the table below. Each fixture must pass both with and without
// presets; otherwise a broken case would report the fixture's own faults as well.
TEST(LevelValidation, SoundFixturesOfEveryKindPass) {
    const PresetLibrary presets = SmallPresets();
    // The kinds are listed by hand, so a new kind needs an entry here and a fixture in ForKind.
    for (LevelKind kind : {LevelKind::Campaign, LevelKind::Boss, LevelKind::Sniper, LevelKind::Farm, LevelKind::Test}) {
        SCOPED_TRACE(std::string(LevelKindName(kind)));
        EXPECT_EQ(ValidateLevel(ForKind(kind), kind, nullptr), std::vector<std::string>{});
        EXPECT_EQ(ValidateLevel(ForKind(kind), kind, &presets), std::vector<std::string>{});
    }
}

// Many rules come as pairs, one case just outside the limit and one just inside. A spawn moved by
// 0.3 still counts as the first wave's, for example, while one moved to (6, 0, 51) does not.
// Changing a tolerance in the validator should be checked against both sides.
TEST(LevelValidation, EachBrokenRuleGivesOneLineNamingTheWaypointAndWave) {
    const Case cases[] = {
        {"no waypoint", LevelKind::Campaign, false, [](auto& l) { l.waypoints.clear(); },
         {"the level has no waypoint"}},
        {"waypoint without a wave", LevelKind::Campaign, false, [](auto& l) { l.waypoints[1].waves.clear(); },
         {"waypoints[1]: no wave"}},
        {"a short parallel list", LevelKind::Campaign, false,
         [](auto& l) { l.waypoints[0].enemyHighCover.pop_back(); },
         {"waypoints[0]: enemyHighCover has 2 entries but enemyPositions has 3"}},
        {"a short stand-position list", LevelKind::Campaign, false,
         [](auto& l) { l.waypoints[1].enemyStandPositionCover.push_back({}); },
         {"waypoints[1]: enemyStandPositionCover has 4 entries but enemyPositions has 3"}},
        {"isLockedCover filled but short", LevelKind::Campaign, false,
         [](auto& l) { l.waypoints[0].isLockedCover = {true}; },
         {"waypoints[0]: isLockedCover has 1 entries but enemyPositions has 3"}},
        {"isLockedCover filled in full", LevelKind::Campaign, false,
         [](auto& l) { l.waypoints[0].isLockedCover = {true, false, false}; }, {}},
        {"cover point that is no shooting point", LevelKind::Campaign, false,
         [](auto& l) { Spawn(l, 1, 1, 0).coverPoints[1] = {5, 0, 37}; },
         {"waypoints[1].waves[1].enemies[0]: cover point (5, 0, 37) is not a shooting point of the waypoint"}},
        {"cover point within the slack", LevelKind::Campaign, false,
         [](auto& l) { Spawn(l, 0, 0, 0).coverPoints[0].x += 1e-4f; }, {}},
        {"later wave from a new spawn", LevelKind::Campaign, false,
         [](auto& l) { Spawn(l, 1, 1, 0).spawnPoint = {6, 0, 51}; },
         {"waypoints[1].waves[1].enemies[0]: spawn point (6, 0, 51) is not one of the first wave's"}},
        {"later wave a little off the first wave's spawn", LevelKind::Campaign, false,
         [](auto& l) { Spawn(l, 1, 1, 0).spawnPoint.x += 0.3f; }, {}},
        {"units without a spawn record", LevelKind::Campaign, false, [](auto& l) { Wave(l, 0, 0).enemies.clear(); },
         {"waypoints[0].waves[0]: 2 units but no spawn record"}},
        {"a boss path of two points", LevelKind::Boss, false, [](auto& l) { Spawn(l, 0, 0, 0).coverPoints.pop_back(); },
         {"waypoints[0].waves[0].enemies[0]: a boss path needs 3 cover points"}},
        {"a boss wave with more units than records", LevelKind::Boss, false,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets.push_back(Id(U::FlyBoss)); },
         {"waypoints[0].waves[0]: 2 units for 1 spawn records"}},
        {"a sniper level without allies", LevelKind::Sniper, false, [](auto& l) { l.allyPoints.clear(); },
         {"allyPoints: a sniper level needs at least one ally"}},
        {"a farm level with an empty first wave", LevelKind::Farm, false,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets.clear(); },
         {"waypoints[0].waves[0]: a sniper level needs at least one enemy in its first wave"}},
        {"a sniper level without enemies", LevelKind::Sniper, false, [](auto& l) { l.withoutEnemy = true; },
         {"withoutEnemy: a sniper level with it set spawns no ally"}},
        {"an unknown unit", LevelKind::Campaign, true, [](auto& l) { Wave(l, 0, 0).idUnitPresets[1] = 99; },
         {"waypoints[0].waves[0].idUnitPresets[1]: Can't find unit preset by type: 99"}},
        {"an unknown unit without presets", LevelKind::Campaign, false,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets[1] = 99; }, {}},
        {"an unknown ally", LevelKind::Sniper, true, [](auto& l) { l.allyPoints[0].idUnitPreset = 42; },
         {"allyPoints[0].idUnitPreset: Can't find unit preset by type: 42"}},
        {"an ally that is no Ally", LevelKind::Farm, true,
         [](auto& l) { l.allyPoints[0].idUnitPreset = Id(U::TerroristAK47); },
         {"allyPoints[0].idUnitPreset: TerroristAK47 is a Rifleman unit, not an Ally"}},
        {"an assault unit with only far spawns", LevelKind::Campaign, true,
         [](auto& l) {
             // With the spawn at Far the AK47 unit still fits but the shotgun unit does not. Two
             // shotgun units are listed and only index 1 is expected, so the repeat at index 2
             // must not add a second line.
             Spawn(l, 0, 0, 0).rangeType = R::Far;
             Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristAK47), Id(U::TerroristShotgun), Id(U::TerroristShotgun)};
         },
         {"waypoints[0].waves[0].idUnitPresets[1]: no spawn point suits TerroristShotgun (Assault units spawn at "
          "Close or Mid)"}},
        {"a sniper unit at a close spawn", LevelKind::Sniper, true,
         [](auto& l) {
             // Both waves of the waypoint are set to Close, so neither offers the sniper a farther
             // spawn. The wave holds nothing but an order-1 unit, yet the unsuitable spawn is the
             // only line expected.
             Spawn(l, 1, 0, 0).rangeType = R::Close;
             Spawn(l, 1, 1, 0).rangeType = R::Close;
             Wave(l, 1, 1).idUnitPresets = {Id(U::TerroristSniper)};
         },
         {"waypoints[1].waves[1].idUnitPresets[0]: no spawn point suits TerroristSniper"}},
        {"a rifleman at a spawn of class None", LevelKind::Campaign, true,
         [](auto& l) { Spawn(l, 0, 0, 0).rangeType = R::None; },
         {"waypoints[0].waves[0].idUnitPresets[0]: no spawn point suits TerroristAK47"}},
        {"only-kamikaze points keep riflemen out", LevelKind::Campaign, true,
         [](auto& l) { Spawn(l, 0, 0, 0).onlyKami = true; },
         {"waypoints[0].waves[0].idUnitPresets[0]: no spawn point suits TerroristAK47"}},
        {"a kamikaze at an only-kamikaze mid point", LevelKind::Campaign, true,
         [](auto& l) {
             // The flag works both ways: it shuts out riflemen, as the case above shows, and it
             // admits a kamikaze at a range class that is refused without it, as the plain mid
             // point case shows.
             Spawn(l, 0, 0, 0).onlyKami = true;
             Wave(l, 0, 0).idUnitPresets = {Id(U::Kamikaze)};
         },
         {}},
        {"a sniper level ignores only-kamikaze flags", LevelKind::Sniper, true,
         [](auto& l) {
             // The flag has no effect for this kind, so the results are the reverse of the
             // campaign ones: the rifleman at index 0 is accepted and the kamikaze at index 1 is
             // refused.
             Spawn(l, 0, 0, 0).onlyKami = true;
             Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristAK47), Id(U::Kamikaze)};
         },
         {"waypoints[0].waves[0].idUnitPresets[1]: no spawn point suits Kamikaze"}},
        {"a kamikaze at a plain mid point", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::Kamikaze)}; },
         {"waypoints[0].waves[0].idUnitPresets[0]: no spawn point suits Kamikaze"}},
        {"an ally in an enemy wave", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 1, 0).idUnitPresets = {Id(U::Ally)}; },
         {"waypoints[1].waves[0].idUnitPresets[0]: Ally is a Ally unit, which a wave cannot spawn"}},
        {"a shooting point's range outside its enumeration", LevelKind::Campaign, false,
         [](auto& l) { l.waypoints[0].enemyPositionsType[1] = static_cast<EnemyPointRangeType>(7); },
         {"waypoints[0].enemyPositionsType[1]: 7 is not a range type"}},
        {"a spawn's range outside its enumeration", LevelKind::Campaign, false,
         [](auto& l) { Spawn(l, 0, 0, 0).rangeType = static_cast<EnemyPointRangeType>(-1); },
         {"waypoints[0].waves[0].enemies[0].rangeType: -1 is not a range type"}},
        {"an interactive object outside its enumeration", LevelKind::Campaign, false,
         [](auto& l) {
             // A default object goes in first and is valid, so the expected index 1 proves that
             // the line names the position of the bad entry and not merely the waypoint.
             l.waypoints[1].interactiveObjects.push_back({});
             l.waypoints[1].interactiveObjects.push_back({static_cast<InteractiveObjectType>(4), {}, {}});
         },
         {"waypoints[1].interactiveObjects[1].interactiveType: 4 is not an interactive object type"}},
        {"Euler angles where a rotation belongs", LevelKind::Campaign, false,
         [](auto& l) { l.startRotationCamera = engine::Quaternion(10, 45, 0, 1); },
         {"startRotationCamera: (10, 45, 0, 1) is not a unit quaternion"}},
        {"a rotation of unit length", LevelKind::Campaign, false,
         [](auto& l) { l.startRotationCamera = engine::Quaternion(0.0871557f, 0, 0, 0.9961947f); }, {}},
        {"a wave of snipers only", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristSniper), Id(U::TerroristSniper)}; },
         {"waypoints[0].waves[0]: no unit the commander sends first"}},
        {"a sniper beside a rifleman", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristSniper), Id(U::TerroristAK47)}; }, {}},
        {"more order-2 units than half the engaged count", LevelKind::Campaign, true,
         [](auto& l) {
             // The waypoint engages 3 enemies at once and half of that is less than the 2 rocket
             // units, so the wave is reported. The AK47 unit keeps the separate rule about a first
             // unit satisfied.
             Wave(l, 1, 1).idUnitPresets = {Id(U::TerroristAK47), Id(U::TerroristRocket), Id(U::TerroristRocket)};
         },
         {"waypoints[1].waves[1]: 2 units of order 2 but enemyOnScreen 3"}},
        {"two order-2 units when four are engaged", LevelKind::Campaign, true,
         [](auto& l) {
             // The count belongs to the waypoint, not to the wave. Half of 4 is 2, and 2 units of
             // order 2 do not exceed it, so the limit itself is allowed.
             l.waypoints[1].enemyOnScreen = 4;
             Wave(l, 1, 1).idUnitPresets = {Id(U::TerroristAK47), Id(U::TerroristRocket), Id(U::TerroristRocket)};
         },
         {}},
        {"a lone order-2 unit", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristRocket)}; }, {}},
        {"an order-2 unit and a sniper", LevelKind::Campaign, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristRocket), Id(U::TerroristSniper)}; },
         {"waypoints[0].waves[0]: no unit the commander sends first"}},
        {"a rifleman in a boss wave", LevelKind::Boss, true,
         [](auto& l) { Wave(l, 0, 0).idUnitPresets = {Id(U::TerroristAK47)}; },
         {"waypoints[0].waves[0].idUnitPresets[0]: TerroristAK47 is a Rifleman unit; a boss wave spawns FlyBoss"}},
    };

    const PresetLibrary presets = SmallPresets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new fixture, so changes never carry over and the order of the
        // table does not matter.
        BaseLevelHolder level = ForKind(c.kind);
        c.breakIt(level);
        const auto faults = ValidateLevel(level, c.kind, c.withPresets ? &presets : nullptr);
        // The sizes must agree before the loop below indexes both lists. A mismatch ends the whole
        // test, so the cases after the failing one are not run until it is corrected.
        ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
        // Only the start of each line is compared, so the wording after the expected part may
        // change freely. The order may not, since line i is matched with entry i.
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << faults[i];
    }
}

// Checks that validation carries on after the first fault and reports in waypoint order, here one
// fault in each of two waypoints.
TEST(LevelValidation, FaultsAddUpAcrossWaypointsAndWaves) {
    BaseLevelHolder level = level_test::SoundCampaignLevel();
    // Emptying the whole list gives one line about its length, not one for each missing entry.
    level.waypoints[0].enemyPositionsType.clear();
    Spawn(level, 1, 1, 0).spawnPoint = {9, 0, 9};
    // A copy of a first-wave record is valid, so only record 0 of this wave is reported. It also
    // leaves the wave with an extra spawn record, which is no fault.
    Wave(level, 1, 1).enemies.push_back(Spawn(level, 1, 0, 0));
    const auto faults = ValidateLevel(level, LevelKind::Campaign, nullptr);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_TRUE(faults[0].starts_with("waypoints[0]: enemyPositionsType")) << faults[0];
    EXPECT_TRUE(faults[1].starts_with("waypoints[1].waves[1].enemies[0]: spawn point")) << faults[1];
}

// The folder and the extension do not affect the result. The bare prefixes level, bosslevel and
// sniperlevel name no kind, and a campaign name needs a number after the prefix: levelA is
// refused. What follows sniper decides between Sniper and Farm.
TEST(LevelValidation, KindFollowsTheFileName) {
    const struct {
        const char* name;
        std::optional<LevelKind> kind;
    } cases[] = {
        {"level1", LevelKind::Campaign},
        {"data/levels/level12.json", LevelKind::Campaign},
        {"bosslevel2.json", LevelKind::Boss},
        {"sniperCompanylevel9.json", LevelKind::Sniper},
        {"sniperlevelDesert.json", LevelKind::Farm},
        {"level_test.json", LevelKind::Test},
        {"level.json", std::nullopt},
        {"levelA.json", std::nullopt},
        {"bosslevel.json", std::nullopt},
        {"sniperlevel.json", std::nullopt},
        {"notes.json", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelKindFromFileName(c.name), c.kind) << c.name;
}

// Starts from a full set of names, removes some and expects one line for each missing campaign
// file, in level order. Boss and test files are in the set to show that they are neither required
// nor counted.
TEST(LevelValidation, EveryCampaignLevelTheSelectionOffersHasAFile) {
    std::vector<std::string> all{"bosslevel2.json", "level_test.json"};
    // The upper bound is inclusive because the constant is the last level offered, not a count
    // past the end. The case that drops level30.json relies on the constant being at least 30.
    for (int n = 1; n <= kLastSelectableCampaignLevel; ++n) all.push_back("level" + std::to_string(n) + ".json");

    const struct {
        const char* name;
        std::vector<std::string> drop;  // files taken from the full set
        std::vector<std::string> faults;
    } cases[] = {
        {"all there", {}, {}},
        {"a boss file is not a campaign file", {"bosslevel2.json"}, {}},
        {"the first and the last missing",
         {"level1.json", "level30.json"},
         {"levels/level1.json: missing; the level selection loads campaign level 1 from it",
          "levels/level30.json: missing; the level selection loads campaign level 30 from it"}},
        {"a level whose entry is a boss fight", {"level10.json"}, {"levels/level10.json: missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case by copying the names that are not dropped, so the full set stays
        // intact for the next case.
        std::vector<std::string> shipped;
        for (const std::string& f : all)
            if (std::find(c.drop.begin(), c.drop.end(), f) == c.drop.end()) shipped.push_back(f);
        const auto faults = MissingLevelFiles(shipped);
        ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_TRUE(faults[i].starts_with(c.faults[i])) << faults[i];
    }
    // A name without its extension is not the file the game asks for.
    EXPECT_EQ(MissingLevelFiles({"level1"}).size(), static_cast<std::size_t>(kLastSelectableCampaignLevel));
}
