/*
 * Checks how level records travel between JSON text and memory: ParseLevel turns text into a
 * BaseLevelHolder, and WriteLevel turns a holder back into text. The reading tests compare fields
 * of the parsed holder, the refusal tests compare what engine::DataError carries, and the round
 * trip feeds the writer's output to the reader again. kOneStep is the hand-written input and
 * FullLevel the one built in code. These tests need no running engine; only the builder test at
 * the end creates game objects and runs frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "game/level/BaseLevelBuilder.h"
#include "tests/game/level/LevelFixtures.h"
#include "tests/support/EngineFixture.h"

using engine::Vector3;

namespace {

// One step, written as a level designer would, with a turned camera and a barrel.
constexpr const char* kOneStep = R"({
  "startPositionCamera": {"x": 0, "y": 2, "z": -4},
  "startRotationCamera": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068},
  "spawnPoint": {"x": 0, "y": 0, "z": 0},
  "spawnRotation": {"x": 0, "y": 90, "z": 0},
  "withoutEnemy": false,
  "waypoints": [{
    "needSit": true, "lowCover": true, "leftCamera": false, "leftStand": true, "noEnemy": false,
    "enemiesAttackFirst": true,
    "enemyPositions": [{"x": -3, "y": 0, "z": 20}, {"x": 3, "y": 0, "z": 28}],
    "enemyPositionsType": [2, 3],
    "enemyHighCover": [true, false],
    "isLockedCover": [],
    "enemyStandPositionIsLeft": [false, true],
    "enemyStandPositionCover": [{"x": -2, "y": 0, "z": 20}, {"x": 2, "y": 0, "z": 28}],
    "hidePos": {"x": 0, "y": 0, "z": 5}, "hideRot": {"x": 0, "y": 0, "z": 0},
    "standPos": {"x": 1, "y": 0, "z": 5},
    "cameraPos": {"x": 0, "y": 1.6, "z": 5}, "cameraRot": {"x": 0, "y": 0, "z": 0},
    "topClamp": -40, "botClamp": 70, "leftClamp": -50, "rightClamp": 50,
    "waves": [{"isSlowMoActive": true,
               "enemies": [{"sit": false, "oneTimeSpawn": true, "onlyKami": false, "helmet": false,
                            "spawnPoint": {"x": 0, "y": 0, "z": 35}, "exitPoint": {"x": 0, "y": 0, "z": 30},
                            "rangeType": 3,
                            "coverPoints": [{"x": -3, "y": 0, "z": 20}, {"x": 3, "y": 0, "z": 28}]}],
               "idUnitPresets": [3, 10]}],
    "enemyOnScreen": 0,
    "interactiveObjects": [{"interactiveType": 0, "rot": {"x": 0, "y": 45, "z": 0},
                            "pos": {"x": 2, "y": 0, "z": 12}}]
  }],
  "allyPoints": []
})";

// Gives the path held by the error, not its message, so a table can compare paths exactly. Text
// that parses gives "(no error)", which matches no expected path, so a load that should have
// failed is reported with a readable value. Another exception type is not caught here and fails
// the calling test.
std::string MemberPath(const std::string& text) {
    try {
        ParseLevel(text, "levels/broken.json");
    } catch (const engine::DataError& e) {
        return e.member();
    }
    return "(no error)";
}

// The same document with every object's members in reverse order.
nlohmann::ordered_json Reversed(const nlohmann::ordered_json& j) {
    // The order of array items is data, since waypoints and positions are found by index, so the
    // items stay in place and only the objects inside them are reversed.
    if (j.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& item : j) out.push_back(Reversed(item));
        return out;
    }
    // Numbers, strings, booleans and null have no members to turn round and end the recursion.
    if (!j.is_object()) return j;
    // Children are reversed while the members are collected, then the members are inserted from
    // last to first. {"a": 1, "b": {"c": 2, "d": 3}} becomes {"b": {"d": 3, "c": 2}, "a": 1}. This
    // needs ordered_json, which keeps insertion order; plain nlohmann::json sorts its keys and
    // would undo the reversal.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> items;
    for (auto it = j.begin(); it != j.end(); ++it) items.emplace_back(it.key(), Reversed(it.value()));
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = items.rbegin(); it != items.rend(); ++it) out[it->first] = it->second;
    return out;
}

// Member names in the order they stand in the text, for this object alone and not for nested ones.
std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Every member set away from its default, so a member the writer or reader forgets shows up.
BaseLevelHolder FullLevel() {
    // The base level has to bring at least one waypoint with a wave and an enemy in it, because
    // index 0 of each is used below without a check.
    BaseLevelHolder level = level_test::SoundCampaignLevel();
    // The four parts form a unit quaternion: 0.01 + 0.04 + 0.09 + 0.86 = 1. The reader refuses a
    // value that is not a rotation, so changing one part alone can make the round trip throw.
    level.startRotationCamera = {0.1f, 0.2f, 0.3f, 0.927362f};
    level.spawnPoint = {1, 0, -1};
    level.spawnRotation = {0, 12.5f, 0};
    level.withoutEnemy = true;
    BaseWaypoint& wp = level.waypoints[0];
    wp.needSit = wp.lowCover = wp.leftCamera = wp.leftStand = wp.noEnemy = true;
    // The true entry sits in the middle, so a list that is cut short, shifted or filled with one
    // value no longer matches.
    wp.isLockedCover = {false, true, false};
    wp.hideRot = {0, 180, 0};
    wp.cameraPos = {0, 1.6f, 5};
    wp.cameraRot = {10, 0, 0};
    // Must not be 0, the value a missing member reads as, or a lost member would go unnoticed.
    wp.enemyOnScreen = 2;
    wp.interactiveObjects = {{InteractiveObjectType::ExplosiveBarrel, {0, 45, 0}, {2, 0, 12}}};
    BaseEnemyPoint& spawn = wp.waves[0].enemies[0];
    spawn.sit = spawn.oneTimeSpawn = spawn.onlyKami = spawn.helmet = true;
    level.allyPoints = {{true, true, {4, 0, 2}, {4, 0, 6}, {1, 2}, 1}};
    return level;
}

}  // namespace

TEST(LevelRecords, ReadsTheDocumentedForm) {
    const BaseLevelHolder level = ParseLevel(kOneStep, "levels/level1.json");

    EXPECT_EQ(level.startPositionCamera, Vector3(0, 2, -4));
    EXPECT_FLOAT_EQ(level.startRotationCamera.y, 0.7071068f);
    EXPECT_FLOAT_EQ(level.startRotationCamera.w, 0.7071068f);
    EXPECT_EQ(level.spawnRotation, Vector3(0, 90, 0));
    // An ASSERT, not an EXPECT, because the test must stop before it indexes an empty list.
    ASSERT_EQ(level.waypoints.size(), 1u);

    const BaseWaypoint& wp = level.waypoints[0];
    EXPECT_TRUE(wp.needSit);
    EXPECT_TRUE(wp.lowCover);
    EXPECT_FALSE(wp.leftCamera);
    EXPECT_TRUE(wp.leftStand);
    EXPECT_TRUE(wp.enemiesAttackFirst);
    // The numbers 2 and 3 in the text stand for Mid and Far; the enum is stored by value, counting
    // from None as 0.
    EXPECT_EQ(wp.enemyPositionsType,
              (std::vector<EnemyPointRangeType>{EnemyPointRangeType::Mid, EnemyPointRangeType::Far}));
    EXPECT_EQ(wp.enemyHighCover, (std::vector<bool>{true, false}));
    EXPECT_EQ(wp.enemyStandPositionCover[1], Vector3(2, 0, 28));
    EXPECT_EQ(wp.cameraPos, Vector3(0, 1.6f, 5));
    EXPECT_FLOAT_EQ(wp.topClamp, -40);
    EXPECT_FLOAT_EQ(wp.rightClamp, 50);

    // An empty isLockedCover locks nothing.
    EXPECT_TRUE(wp.isLockedCover.empty());
    // Both indexes belong to existing enemy positions but lie past the end of the empty list, so
    // IsLocked has to answer without reading an element.
    EXPECT_FALSE(wp.IsLocked(0));
    EXPECT_FALSE(wp.IsLocked(1));

    ASSERT_EQ(wp.waves.size(), 1u);
    const BaseWave& wave = wp.waves[0];
    EXPECT_TRUE(wave.isSlowMoActive);
    EXPECT_EQ(wave.idUnitPresets, (std::vector<int>{3, 10}));
    ASSERT_EQ(wave.enemies.size(), 1u);
    EXPECT_TRUE(wave.enemies[0].oneTimeSpawn);
    EXPECT_EQ(wave.enemies[0].rangeType, EnemyPointRangeType::Far);
    EXPECT_EQ(wave.enemies[0].exitPoint, Vector3(0, 0, 30));
    // The spawn in kOneStep repeats the waypoint's two positions in the same order, so the lists
    // can be compared whole. Editing one of them there means editing the other.
    EXPECT_EQ(wave.enemies[0].coverPoints, wp.enemyPositions);

    ASSERT_EQ(wp.interactiveObjects.size(), 1u);
    EXPECT_EQ(wp.interactiveObjects[0].interactiveType, InteractiveObjectType::ExplosiveBarrel);
    EXPECT_EQ(wp.interactiveObjects[0].rot, Vector3(0, 45, 0));
    EXPECT_EQ(wp.interactiveObjects[0].pos, Vector3(2, 0, 12));
    EXPECT_TRUE(level.allyPoints.empty());
}

TEST(LevelRecords, LockedCoverAndEnemiesOnScreen) {
    BaseWaypoint wp;
    wp.isLockedCover = {false, true};
    EXPECT_FALSE(wp.IsLocked(0));
    EXPECT_TRUE(wp.IsLocked(1));
    EXPECT_FALSE(wp.IsLocked(2));  // past the list: unlocked

    // Zero and every negative value tried fall back to 3, while a positive count is used as
    // stored: 1 stays 1, and 7 is not cut down to 3.
    const struct {
        int stored;
        int engaged;
    } cases[] = {{0, 3}, {-1, 3}, {-100, 3}, {1, 1}, {3, 3}, {7, 7}};
    for (const auto& c : cases) {
        wp.enemyOnScreen = c.stored;
        EXPECT_EQ(wp.EffectiveEnemyOnScreen(), c.engaged) << "enemyOnScreen " << c.stored;
    }
    // The reader lets a negative count through unchanged in meaning, and the fallback is applied
    // when the value is asked for.
    EXPECT_EQ(ParseLevel(R"({"waypoints":[{"enemyOnScreen":-2}]})", "x").waypoints[0].EffectiveEnemyOnScreen(), 3);
}

// Each nesting level holds one empty or nearly empty object, so defaults are checked for the
// level, the waypoint, the wave and the enemy in one parse. The unknown member is there to show
// that it is skipped and not refused.
TEST(LevelRecords, MissingMembersKeepDefaultsAndMissingListsReadEmpty) {
    const BaseLevelHolder level =
        ParseLevel(R"({"waypoints":[{"waves":[{"enemies":[{}]}]}], "unknownMember": 5})", "levels/level1.json");
    EXPECT_FALSE(level.withoutEnemy);
    EXPECT_FLOAT_EQ(level.startRotationCamera.w, 1.0f);  // identity, not a zero rotation
    EXPECT_TRUE(level.allyPoints.empty());
    // at() throws on a short list, which fails the test, where operator[] would be undefined
    // behaviour.
    const BaseWaypoint& wp = level.waypoints.at(0);
    EXPECT_TRUE(wp.enemyPositions.empty());
    EXPECT_TRUE(wp.interactiveObjects.empty());
    EXPECT_EQ(wp.enemyOnScreen, 0);
    const BaseWave& wave = wp.waves.at(0);
    EXPECT_TRUE(wave.idUnitPresets.empty());
    EXPECT_EQ(wave.enemies.at(0).rangeType, EnemyPointRangeType::None);
    EXPECT_TRUE(wave.enemies.at(0).coverPoints.empty());

    // Even the waypoints list may be absent: the reader accepts an empty root object and leaves
    // the list empty.
    EXPECT_TRUE(ParseLevel("{}", "x").waypoints.empty());
}

TEST(LevelRecords, MembersInAnyOrderReadTheSame) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(kOneStep);
    const std::string reversed = Reversed(doc).dump();
    ASSERT_NE(reversed, doc.dump());  // the reversal did reorder something
    // The holders are compared through the writer, which puts members in its own fixed order, so
    // equal text means the same values were read. The names "r" and "o" only label the source for
    // errors.
    EXPECT_EQ(WriteLevel(ParseLevel(reversed, "r")), WriteLevel(ParseLevel(kOneStep, "o")));
}

TEST(LevelRecords, AMemberOfTheWrongTypeEndsTheLoadNamingIt) {
    // A path joins members with dots and counts list items from zero. In the fifth row the first
    // position lacks y and z, which is allowed, so the error belongs to the second one:
    // waypoints[0].enemyPositions[1].z. Whole-number members refuse 2.5 and 1.5 instead of
    // rounding them.
    const struct {
        const char* text;
        const char* member;
    } cases[] = {
        {R"({"withoutEnemy": "no"})", "withoutEnemy"},
        {R"({"waypoints": {}})", "waypoints"},
        {R"({"startRotationCamera": {"x": 0, "y": 0, "z": 0, "w": "1"}})", "startRotationCamera.w"},
        {R"({"waypoints": [{}, {"enemyOnScreen": 2.5}]})", "waypoints[1].enemyOnScreen"},
        {R"({"waypoints": [{"enemyPositions": [{"x": 1}, {"z": true}]}]})", "waypoints[0].enemyPositions[1].z"},
        {R"({"waypoints": [{"waves": [{"idUnitPresets": [3, "4"]}]}]})", "waypoints[0].waves[0].idUnitPresets[1]"},
        {R"({"waypoints": [{"waves": [{"enemies": [{"rangeType": 1.5}]}]}]})",
         "waypoints[0].waves[0].enemies[0].rangeType"},
        {R"({"waypoints": [{"interactiveObjects": [5]}]})", "waypoints[0].interactiveObjects[0]"},
        {R"({"allyPoints": [{"idStrategyPreset": [1, null]}]})", "allyPoints[0].idStrategyPreset[1]"},
    };
    for (const auto& c : cases) EXPECT_EQ(MemberPath(c.text), c.member) << c.text;

    // Checked apart from the table because MemberPath drops the message. The full text must give
    // the file, the member, the expected type and the value found; the number 1 does not count as
    // true.
    try {
        ParseLevel(R"({"withoutEnemy": 1})", "levels/level3.json");
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "levels/level3.json: member 'withoutEnemy': expected a boolean, got number 1");
    }
    // Text cut off in the middle is a syntax error, and it too must arrive as DataError, so
    // callers need to catch only one type.
    EXPECT_THROW(ParseLevel("{\"waypoints\": [", "levels/level4.json"), engine::DataError);
}

// Values the level managers would switch on, divide by or index with: refused while reading.
TEST(LevelRecords, AValueTheGameCannotUseEndsTheLoadNamingTheFileAndTheMember) {
    // The error column is the message after the file name. 4 is the first number past Far. The
    // Euler row leaves out w, which keeps its default 1, hence (10, 180, 0, 1) with a squared
    // length of 32501 instead of 1. 1e400 already overflows in the JSON parser, yet the member
    // must still be named. 1e39 fits a double but exceeds the largest float, about 3.4e38.
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"a shooting point's range", R"({"waypoints": [{"enemyPositionsType": [1, 2, 4]}]})",
         "member 'waypoints[0].enemyPositionsType[2]': 4 is not a value of EnemyPointRangeType (None, Close, Mid, Far)"},
        {"a spawn's range", R"({"waypoints": [{}, {"waves": [{"enemies": [{"rangeType": -1}]}]}]})",
         "member 'waypoints[1].waves[0].enemies[0].rangeType': -1 is not a value of EnemyPointRangeType (None, Close, Mid, Far)"},
        {"Euler angles for the camera", R"({"startRotationCamera": {"x": 10, "y": 180, "z": 0}})",
         "member 'startRotationCamera': (10, 180, 0, 1) is not a rotation"},
        {"a zero rotation", R"({"startRotationCamera": {"x": 0, "y": 0, "z": 0, "w": 0}})",
         "member 'startRotationCamera': (0, 0, 0, 0) is not a rotation"},
        {"a number beyond a double", R"({"waypoints": [{"topClamp": 1}, {"topClamp": 1e400}]})",
         "member 'waypoints[1].topClamp': number overflow parsing '1e400'"},
        {"a number beyond a float", R"({"spawnPoint": {"x": 1e39}})", "member 'spawnPoint.x': 1e+39 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseLevel(c.text, "levels/level9.json");
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // rfind with position 0 can match only at the start, so this tests for a prefix. The
            // message may go on after it, as the parser's own wording can.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("levels/level9.json: ") + c.error, 0), 0u) << e.what();
        }
    }
    // The shipped rotations, written with seven digits, are unit quaternions.
    EXPECT_NO_THROW(ParseLevel(R"({"startRotationCamera": {"x": 0.0871557, "y": 0, "z": 0, "w": 0.9961947}})",
                               "levels/level9.json"));
}

// Comparing the two texts catches a member the reader drops, since it would come back as its
// default. It cannot catch one the writer drops, because both texts would lack it; the key lists
// below cover that case.
TEST(LevelRecords, WriteReadRoundTripKeepsEveryMemberInDocumentedOrder) {
    const BaseLevelHolder level = FullLevel();
    const std::string text = WriteLevel(level);
    const BaseLevelHolder back = ParseLevel(text, "export");
    EXPECT_EQ(WriteLevel(back), text);

    // Spot checks that values, not only the text, survive.
    EXPECT_TRUE(back.withoutEnemy);
    EXPECT_FLOAT_EQ(back.startRotationCamera.w, 0.927362f);
    EXPECT_EQ(back.waypoints[0].isLockedCover, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(back.allyPoints.at(0).idStrategyPreset, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(back.spawnRotation.y, 12.5f);

    // Parsed as ordered_json so that the keys keep the writer's order; the plain type would sort
    // them and make the order checks meaningless.
    const auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"startPositionCamera", "startRotationCamera", "spawnPoint",
                                                 "spawnRotation", "withoutEnemy", "waypoints", "allyPoints"}));
    EXPECT_EQ(Keys(j["startRotationCamera"]), (std::vector<std::string>{"x", "y", "z", "w"}));
    // The lists are compared in full, so a member added to the writer has to be added here too, at
    // the same place.
    EXPECT_EQ(Keys(j["waypoints"][0]),
              (std::vector<std::string>{"needSit", "lowCover", "leftCamera", "leftStand", "noEnemy",
                                        "enemiesAttackFirst", "enemyPositions", "enemyPositionsType",
                                        "enemyHighCover", "isLockedCover", "enemyStandPositionIsLeft",
                                        "enemyStandPositionCover", "hidePos", "hideRot", "standPos", "cameraPos",
                                        "cameraRot", "topClamp", "botClamp", "leftClamp", "rightClamp", "waves",
                                        "enemyOnScreen", "interactiveObjects"}));
    EXPECT_EQ(Keys(j["waypoints"][0]["waves"][0]),
              (std::vector<std::string>{"isSlowMoActive", "enemies", "idUnitPresets"}));
    EXPECT_EQ(Keys(j["waypoints"][0]["waves"][0]["enemies"][0]),
              (std::vector<std::string>{"sit", "oneTimeSpawn", "onlyKami", "helmet", "spawnPoint", "exitPoint",
                                        "rangeType", "coverPoints"}));
    EXPECT_EQ(Keys(j["waypoints"][0]["interactiveObjects"][0]),
              (std::vector<std::string>{"interactiveType", "rot", "pos"}));
    EXPECT_EQ(Keys(j["allyPoints"][0]), (std::vector<std::string>{"sit", "helmet", "spawnPoint", "standPoint",
                                                                  "idStrategyPreset", "idUnitPreset"}));

    // Integers stay integers; floats are written in their shortest form.
    EXPECT_TRUE(j["waypoints"][0]["enemyOnScreen"].is_number_integer());
    EXPECT_TRUE(j["waypoints"][0]["enemyPositionsType"][0].is_number_integer());
    // 1.6f widened to a double is about 1.60000002, and printing that would pass this search but
    // fail the next one. The space after the colon is part of the match, so the writer's spacing
    // matters as well.
    EXPECT_NE(text.find("\"y\": 1.6"), std::string::npos);
    EXPECT_EQ(text.find("1.600000"), std::string::npos);
}

// Adds nothing to EngineTest; it gives the builder test a suite name of its own, with the
// fixture's frames and log.
class LevelBuilderTest : public EngineTest {};

// Adding the component must switch the object off at once, so the first checks come before any
// frame has run. The plain object is the control: it shows that Create leaves an object active and
// the builders cause the change.
TEST_F(LevelBuilderTest, EveryBuilderDeactivatesItsObjectAtCreation) {
    auto& campaign = engine::GameObject::Create("LevelBuilder");
    campaign.AddComponent<LevelBuilder>();
    auto& boss = engine::GameObject::Create("BossLevelBuilder");
    boss.AddComponent<BossLevelBuilder>();
    auto& sniper = engine::GameObject::Create("SniperLevelBuilder");
    sniper.AddComponent<SniperLevelBuilder>();
    auto& plain = engine::GameObject::Create("Plain");

    EXPECT_FALSE(campaign.activeSelf());
    EXPECT_FALSE(boss.activeSelf());
    EXPECT_FALSE(sniper.activeSelf());
    EXPECT_TRUE(plain.activeSelf());
    // Two frames give the engine a chance to wake the object again or log an error; neither may
    // happen.
    Frames(2);
    EXPECT_FALSE(campaign.activeSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}
