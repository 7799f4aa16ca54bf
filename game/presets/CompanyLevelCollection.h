#pragma once

// The campaign: one entry per campaign level (level n is entry n - 1).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/EnumNames.h"
#include "game/items/ItemCount.h"
#include "game/presets/DifficultyType.h"

class CompanyLevelCollection {
public:
    // Which scene plays the entry.
    enum class LevelType : int32_t {
        ShootOut = 0,
        BossFight = 1,
        Farm = 2,  // a campaign sniper mission
    };

    class Level {
    public:
        std::string jsonName;  // carried; the level file name is composed from the level number
        int power = 0;         // recommended weapon power
        std::string environment;  // scenery template
        LevelType levelType = LevelType::ShootOut;
        std::vector<ItemCount> rewardItems;  // its SoftCurrency entry is the level's soft reward
        DifficultyType difficultyType = DifficultyType::None;  // None: chosen by power
    };

    std::vector<Level> levels;

    int Count() const { return static_cast<int>(levels.size()); }

    // Position lookups (index = campaign level - 1); an index outside the list throws.
    const std::string& GetEnvironmentLevel(int index) const;
    DifficultyType GetDifficultyType(int index) const;
    int GetPowerLevel(int index) const;
    const std::vector<ItemCount>& GetItemRewards(int index) const;
    LevelType GetLevelType(int index) const;

    // For lookups by campaign level: an index past the last entry (or below 0) is brought into the
    // list, with a warning the first time, so the game stays playable after the last level.
    int ClampedIndex(int index) const;

private:
    const Level& At(int index) const;
    mutable bool _clampWarned = false;
};

template <>
struct EnumTable<CompanyLevelCollection::LevelType> {
    using E = CompanyLevelCollection::LevelType;
    static constexpr std::array entries{
        EnumEntry<E>{E::ShootOut, "ShootOut"},
        EnumEntry<E>{E::BossFight, "BossFight"},
        EnumEntry<E>{E::Farm, "Farm"},
    };
};

void ReadPreset(const nlohmann::json& j, CompanyLevelCollection::Level& out);
void ReadPreset(const nlohmann::json& j, CompanyLevelCollection& out);
