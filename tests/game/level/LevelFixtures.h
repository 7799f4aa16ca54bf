#pragma once
// Small level records and a throw-away data folder for the level tests.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/enums/UnitEnums.h"
#include "game/level/BaseLevelBuilder.h"

namespace level_test {

namespace fs = std::filesystem;

// A data folder with a levels/ subfolder, removed with the object.
struct TempDataDir {
    fs::path path;
    TempDataDir() {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("shooter-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path / "levels");
    }
    ~TempDataDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void WriteLevel(const std::string& name, const std::string& text) const {
        std::ofstream out(path / "levels" / (name + ".json"), std::ios::binary);
        out << text;
    }
};

inline int Id(UniqueTypeUnit u) { return static_cast<int>(u); }

// One step in front of a cover at z0: three shooting points (close, mid, far), one mid spawn
// behind them that serves all three.
inline BaseWaypoint Step(float z0, std::vector<int> units) {
    using engine::Vector3;
    BaseWaypoint wp;
    wp.enemiesAttackFirst = true;
    wp.hidePos = {0, 0, z0};
    wp.standPos = {1, 0, z0};
    wp.enemyPositions = {{-3, 0, z0 + 16}, {3, 0, z0 + 22}, {0, 0, z0 + 28}};
    wp.enemyPositionsType = {EnemyPointRangeType::Close, EnemyPointRangeType::Mid, EnemyPointRangeType::Far};
    wp.enemyHighCover = {true, false, true};
    wp.enemyStandPositionIsLeft = {false, true, false};
    wp.enemyStandPositionCover = {{-2, 0, z0 + 16}, {2, 0, z0 + 22}, {1, 0, z0 + 28}};
    wp.topClamp = -40;
    wp.botClamp = 70;
    wp.leftClamp = -50;
    wp.rightClamp = 50;
    BaseEnemyPoint spawn;
    spawn.spawnPoint = {0, 0, z0 + 36};
    spawn.exitPoint = {0, 0, z0 + 32};
    spawn.rangeType = EnemyPointRangeType::Mid;
    spawn.coverPoints = wp.enemyPositions;
    BaseWave wave;
    wave.isSlowMoActive = true;
    wave.enemies = {spawn};
    wave.idUnitPresets = std::move(units);
    wp.waves = {wave};
    return wp;
}

// Two steps; the second has two waves from the same spawn.
inline BaseLevelHolder SoundCampaignLevel() {
    BaseLevelHolder level;
    level.startPositionCamera = {0, 2, -4};
    level.waypoints.push_back(Step(5, {Id(UniqueTypeUnit::TerroristAK47), Id(UniqueTypeUnit::TerroristAK47)}));
    level.waypoints.push_back(Step(15, {Id(UniqueTypeUnit::TerroristAK47)}));
    BaseWave second = level.waypoints[1].waves[0];
    second.idUnitPresets = {Id(UniqueTypeUnit::TerroristAK47), Id(UniqueTypeUnit::TerroristAK47)};
    level.waypoints[1].waves.push_back(second);
    return level;
}

}  // namespace level_test
