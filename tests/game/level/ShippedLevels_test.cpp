// Every level file the game ships must load and be sound against the shipped presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/enums/UnitEnums.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/LevelValidation.h"
#include "game/presets/PresetLibrary.h"
#include "game/presets/UnitPresetCollection.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

class ShippedLevelsTest : public EngineTest {
protected:
    std::vector<std::string> LevelNames() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Engine().data().root() / "levels", ec))
            if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ShippedLevelsTest, EveryLevelFileIsSound) {
    const auto names = LevelNames();
    for (const char* expected : {"level1.json", "level2.json", "level3.json", "level_test.json"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is not shipped";

    std::optional<PresetLibrary> presets;
    try {
        presets = PresetLibrary::Load(Engine().data());
    } catch (const std::exception& e) {
        FAIL() << "the shipped presets do not load: " << e.what();
    }

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto kind = LevelKindFromFileName(name);
        ASSERT_TRUE(kind) << "no level kind for the file name";
        const auto text = Engine().data().ReadText("levels/" + name);
        ASSERT_TRUE(text.ok) << text.error;

        BaseLevelHolder level;
        ASSERT_NO_THROW(level = ParseLevel(text.text, name));
        EXPECT_EQ(ValidateLevel(level, *kind, &*presets), std::vector<std::string>{});

        // Exactly the documented members, in their order: a misspelt member would read as a default.
        nlohmann::ordered_json written;
        to_json(written, level);
        EXPECT_EQ(nlohmann::ordered_json::parse(text.text), written);
    }
}

namespace {

struct Shipped {
    std::string name;
    BaseLevelHolder level;
};

// Range classes grow with the distance to the player: no Close point lies beyond a Mid one of the
// same step, and so on, and none beyond the farthest a unit is sent to fight from.
constexpr float kFarthestShootingPoint = 32.0f;

// How far beside the player's next cover spot a sight line to an enemy must pass.
constexpr float kCoverClearance = 1.0f;

}  // namespace

TEST_F(ShippedLevelsTest, EveryCampaignLevelTheSelectionOffersIsShipped) {
    EXPECT_EQ(MissingLevelFiles(LevelNames()), std::vector<std::string>{});
}

TEST_F(ShippedLevelsTest, CampaignLevelsKeepWhatTheLevelFlowNeeds) {
    std::vector<Shipped> levels;
    for (const std::string& name : LevelNames()) {
        if (LevelKindFromFileName(name) != LevelKind::Campaign) continue;
        const auto text = Engine().data().ReadText("levels/" + name);
        ASSERT_TRUE(text.ok) << text.error;
        levels.push_back({name, ParseLevel(text.text, name)});
    }
    ASSERT_GE(levels.size(), static_cast<std::size_t>(kLastSelectableCampaignLevel));

    for (const Shipped& s : levels) {
        SCOPED_TRACE(s.name);
        const auto& wps = s.level.waypoints;
        ASSERT_FALSE(wps.empty());
        EXPECT_FALSE(s.level.withoutEnemy);
        // The first step's enemies open fire on arrival: a restart replays the first step's trigger.
        EXPECT_FALSE(wps[0].noEnemy);
        EXPECT_TRUE(wps[0].enemiesAttackFirst);
        EXPECT_FALSE(wps.size() == 1 && wps[0].noEnemy) << "a lone run-through waypoint wins twice";

        for (std::size_t w = 0; w < wps.size(); ++w) {
            const auto& wp = wps[w];
            SCOPED_TRACE("waypoints[" + std::to_string(w) + "]");
            if (wp.noEnemy) {
                EXPECT_TRUE(wp.enemyPositions.empty());
                continue;
            }
            EXPECT_FALSE(wp.enemyPositions.empty());
            EXPECT_TRUE(std::any_of(wp.waves.begin(), wp.waves.end(),
                                    [](const auto& v) { return !v.idUnitPresets.empty(); }))
                << "a fighting step without enemies";
            float farthest[4] = {0, 0, 0, 0}, nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
            for (std::size_t k = 0; k < wp.enemyPositions.size(); ++k) {
                const engine::Vector3 p = wp.enemyPositions[k];
                const float d = (p - wp.standPos).magnitude();
                const int c = static_cast<int>(wp.enemyPositionsType[k]);
                EXPECT_NE(c, 0) << "shooting point " << k << " has no range class";
                EXPECT_LE(d, kFarthestShootingPoint) << "shooting point " << k;
                if (c < 0 || c > 3) continue;
                farthest[c] = std::max(farthest[c], d);
                nearest[c] = std::min(nearest[c], d);
                // In front of the player, beyond the next cover and not hidden by it.
                if (w + 1 < wps.size()) {
                    const engine::Vector3 next = wps[w + 1].hidePos;
                    EXPECT_GT(p.z, next.z) << "shooting point " << k << " is not beyond the next cover";
                    const float t = (next.z - wp.standPos.z) / (p.z - wp.standPos.z);
                    const float side = wp.standPos.x + (p.x - wp.standPos.x) * t;
                    EXPECT_GE(std::abs(side - next.x), kCoverClearance) << "the next cover hides shooting point " << k;
                } else {
                    EXPECT_GT(p.z, wp.standPos.z) << "shooting point " << k << " is behind the player";
                }
            }
            for (int c = 1; c < 3; ++c)
                for (int later = c + 1; later <= 3; ++later)
                    if (farthest[c] > 0 && nearest[later] < 1e9f) {
                        EXPECT_LE(farthest[c], nearest[later]) << "range classes " << c << " and " << later << " overlap";
                    }
        }
    }
}

TEST_F(ShippedLevelsTest, FirstLevelsCarryWhatTheirTutorialsAndUnlocksNeed) {
    const PresetLibrary presets = PresetLibrary::Load(Engine().data());
    auto load = [&](int n) {
        const std::string name = "level" + std::to_string(n) + ".json";
        const auto text = Engine().data().ReadText("levels/" + name);
        EXPECT_TRUE(text.ok) << text.error;
        return text.ok ? ParseLevel(text.text, name) : BaseLevelHolder{};
    };
    auto units = [](const BaseLevelHolder& l) {
        std::size_t count = 0;
        for (const auto& wp : l.waypoints)
            for (const auto& v : wp.waves) count += v.idUnitPresets.size();
        return count;
    };

    // The input tutorial plays on level 1: short and gentle.
    const BaseLevelHolder first = load(1);
    EXPECT_LE(first.waypoints.size(), 3u);
    EXPECT_LE(units(first), 8u);

    // Levels 3 to 6, where the start window unlocks weapons, are plain shoot-outs: riflemen and
    // shotguns only.
    for (int n = 3; n <= 6; ++n) {
        SCOPED_TRACE(n);
        for (const auto& wp : load(n).waypoints) {
            for (const auto& v : wp.waves)
                for (const int id : v.idUnitPresets) {
                    const auto preset = presets.unitPresetCollection->GetPresetID(id);
                    EXPECT_TRUE(preset->TypeUnit() == TypeUnit::Rifleman || preset->TypeUnit() == TypeUnit::Assault)
                        << "unit " << id;
                    EXPECT_EQ(preset->Order(), 0) << "unit " << id;
                    EXPECT_NE(id, static_cast<int>(UniqueTypeUnit::TerroristBomber)) << "a grenade thrower";
                }
        }
    }

    // Level 4 takes the medkit away at the first arrival and gives it back at the 15th arrival after
    // that one, which needs a sixteenth waypoint; a fight after it lets the medkit matter.
    const BaseLevelHolder fourth = load(4);
    ASSERT_GE(fourth.waypoints.size(), 17u);
    EXPECT_TRUE(std::any_of(fourth.waypoints.begin() + 15, fourth.waypoints.end(),
                            [](const auto& wp) { return !wp.noEnemy; }));
}
