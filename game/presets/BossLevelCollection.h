/*
 * Holds an ordered list of boss level records, filled by ReadPreset and queried by position
 * through getters that share one checked lookup. The enum table pairs each level type with its
 * text name.
 */
#pragma once

// Boss levels by position. Nothing binds or reads this collection; kept so the data model is whole.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/EnumNames.h"
#include "game/items/ItemCount.h"
#include "game/presets/DifficultyType.h"

class BossLevelCollection {
public:
    // The values are fixed explicitly, so reordering the names does not change them. No field of
    // Level holds this type.
    enum class LevelType : int32_t {
        ShootOut = 0,
        BossFight = 1,
    };

    class Level {
    public:
        std::string jsonName;
        int rewardValue = 0;
        int power = 0;
        std::string environment;
        std::vector<ItemCount> needItemsToStart;
        DifficultyType difficultyType = DifficultyType::None;
    };

    std::vector<Level> levels;

    // The reference points into levels, so it must not be kept past a change to that list.
    const std::string& GetEnvironmentLevel(int index) const;
    DifficultyType GetDifficultyType(int index) const;
    int GetRewardLevel(int index) const;
    int GetPowerLevel(int index) const;
    const std::vector<ItemCount>& GetItemNeedToStart(int index) const;

private:
    const Level& At(int index) const;
};

// A new LevelType value needs its own entry here to have a name.
template <>
struct EnumTable<BossLevelCollection::LevelType> {
    using E = BossLevelCollection::LevelType;
    static constexpr std::array entries{
        EnumEntry<E>{E::ShootOut, "ShootOut"},
        EnumEntry<E>{E::BossFight, "BossFight"},
    };
};

void ReadPreset(const nlohmann::json& j, BossLevelCollection::Level& out);
void ReadPreset(const nlohmann::json& j, BossLevelCollection& out);
