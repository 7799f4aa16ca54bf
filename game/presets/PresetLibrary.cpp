/*
 * Loads each preset asset from its own JSON file into a shared object, then links the unit presets
 * to the weapons and strategies they name. A failure at any step leaves Load by exception, so a
 * caller never receives a half-filled library. Errors pick up the member path and the file name on
 * their way out.
 */
#include "game/presets/PresetLibrary.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"

namespace {

// Reads one asset; T needs a default constructor and a ReadPreset overload. The file name is built
// once and attached to each error raised here, whether from reading, parsing or filling the
// object.
template <class T>
std::shared_ptr<T> LoadAsset(const engine::DataFolder& folder, std::string_view asset) {
    const std::string name = PresetLibrary::FileName(asset);
    const engine::TextResult text = folder.ReadText(name);
    if (!text) throw engine::DataError(text.error, {}, name);
    const nlohmann::json j = engine::ParseJson(text.text, name);
    auto out = std::make_shared<T>();
    try {
        // Thrown inside the try block so that the handler below adds the file name. A top-level
        // array, for example, gives "expected an object, got array".
        if (!j.is_object()) throw engine::DataError(std::string("expected an object, got ") + j.type_name());
        ReadPreset(j, *out);
    } catch (const engine::DataError& e) {
        throw e.From(name);
    } catch (const nlohmann::json::exception& e) {
        // Library exceptions become DataError too, so callers have one error type to handle.
        throw engine::DataError(e.what(), {}, name);
    }
    return out;
}

// Runs after loading, because a unit file only names its weapon and strategies, and the objects
// meant live in other collections.
void ResolveUnitPresets(UnitPresetCollection& units, const WeaponPresetCollection& weapons,
                        const StrategyPresetCollection& strategies) {
    const auto& presets = units._unitPresets;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        try {
            ResolveReferences(*presets[i], weapons, strategies);
        } catch (const engine::DataError& e) {
            // The path grows from the inside out: an error at _weaponPreset of unit 3 first gains
            // "[3]", then "_unitPresets". Swapping the two calls would garble the path.
            throw e.Within("[" + std::to_string(i) + "]")
                .Within("_unitPresets")
                .From(PresetLibrary::FileName("UnitPresetCollection"));
        }
    }
}

}  // namespace

std::string PresetLibrary::FileName(std::string_view asset) { return "presets/" + std::string(asset) + ".json"; }

PresetLibrary PresetLibrary::Load(const engine::DataFolder& folder) {
    PresetLibrary lib;
    lib.weaponPresetCollection = LoadAsset<WeaponPresetCollection>(folder, "WeaponPresetCollection");
    lib.strategyPresetCollection = LoadAsset<StrategyPresetCollection>(folder, "StrategyPresetCollection");
    lib.unitPresetCollection = LoadAsset<UnitPresetCollection>(folder, "UnitPresetCollection");
    lib.companyLevelCollection = LoadAsset<CompanyLevelCollection>(folder, "CompanyLevelCollection");
    lib.bossLevelCollection = LoadAsset<BossLevelCollection>(folder, "BossLevelCollection");
    lib.farmCollection = LoadAsset<FarmCollection>(folder, "FarmCollection");
    lib.farmLevelCollection = LoadAsset<FarmLevelCollection>(folder, "FarmLevelCollection");
    lib.rewardCollection = LoadAsset<RewardCollection>(folder, "RewardCollection");
    lib.difficultyCollection = LoadAsset<DifficultyCollection>(folder, "DifficultyCollection");
    lib.particleCollection = LoadAsset<ParticleCollection>(folder, "ParticleCollection");
    lib.interactiveObjectCollection = LoadAsset<InteractiveObjectCollection>(folder, "InteractiveObjectCollection");
    lib.itemCollection = LoadAsset<ItemCollection>(folder, "ItemCollection");
    lib.recipeCollection = LoadAsset<RecipeCollection>(folder, "RecipeCollection");
    lib.gameplaySettings = LoadAsset<GameplaySettings>(folder, "GameplaySettings");
    lib.adsSettings = LoadAsset<AdsSettings>(folder, "AdsSettings");
    lib.adsSdkSettings = LoadAsset<AdsSdkSettings>(folder, "AdsSdkSettings");

    // Needs all three collections in memory, so it cannot move above their loads.
    ResolveUnitPresets(*lib.unitPresetCollection, *lib.weaponPresetCollection, *lib.strategyPresetCollection);
    // Comes after the asset is read, otherwise the value from the file would replace the override.
    ApplyAppKeyOverride(*lib.adsSdkSettings);
    return lib;
}
