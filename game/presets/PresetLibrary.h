#pragma once

// Every preset asset of the game, read from data/presets (one file per asset, named after its class)
// with the references between them resolved.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/ItemCollection.h"
#include "game/items/RecipeCollection.h"
#include "game/presets/AdsSdkSettings.h"
#include "game/presets/AdsSettings.h"
#include "game/presets/BossLevelCollection.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/GameplaySettings.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"

namespace engine {
class DataFolder;
}

struct PresetLibrary {
    std::shared_ptr<WeaponPresetCollection> weaponPresetCollection;
    std::shared_ptr<StrategyPresetCollection> strategyPresetCollection;
    std::shared_ptr<UnitPresetCollection> unitPresetCollection;
    std::shared_ptr<CompanyLevelCollection> companyLevelCollection;
    std::shared_ptr<BossLevelCollection> bossLevelCollection;
    std::shared_ptr<FarmCollection> farmCollection;
    std::shared_ptr<FarmLevelCollection> farmLevelCollection;
    std::shared_ptr<RewardCollection> rewardCollection;
    std::shared_ptr<DifficultyCollection> difficultyCollection;
    std::shared_ptr<ParticleCollection> particleCollection;
    std::shared_ptr<InteractiveObjectCollection> interactiveObjectCollection;
    std::shared_ptr<ItemCollection> itemCollection;
    std::shared_ptr<RecipeCollection> recipeCollection;
    std::shared_ptr<GameplaySettings> gameplaySettings;
    std::shared_ptr<AdsSettings> adsSettings;
    std::shared_ptr<AdsSdkSettings> adsSdkSettings;

    // Reads every file synchronously and resolves weapon and strategy references. Throws
    // engine::DataError naming the file ("presets/UnitPresetCollection.json") and the member
    // ("_unitPresets[3]._weaponPreset"). The ads app key is then overridden from the environment.
    static PresetLibrary Load(const engine::DataFolder& folder);

    // The data-folder name of an asset's file: "presets/" + asset + ".json".
    static std::string FileName(std::string_view asset);
};

// Every broken invariant of the data, one readable line each naming the file and the entry; empty
// when the data is sound. Also checks that every template name is one of TemplateNames.h.
std::vector<std::string> ValidatePresets(const PresetLibrary& library);
