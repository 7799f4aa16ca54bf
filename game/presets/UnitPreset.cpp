/*
 * Reads unit presets of several kinds from JSON and later links them to the weapons and strategies
 * they name. ReadUnitPreset looks up the "kind" member in a table whose entries create the
 * matching class and call its reader; each derived reader first runs its base's reader. This
 * leaves bare ids in the preset. ResolveReferences must run afterwards, once the weapon and
 * strategy collections are filled, to turn those ids into shared presets.
 */
#include "game/presets/UnitPreset.h"

#include <string>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"

// The fallback joins the virtual Kind() with the model's enum name, so it names the real class
// even through a base reference.
std::string UnitPreset::Name() const {
    if (!name.empty()) return name;
    return std::string(Kind()) + " " + std::string(EnumName(_uniqueTypeUnit));
}

void ReadPreset(const nlohmann::json& j, UnitPreset& out) {
    engine::Read(j, "name", out.name);
    engine::Read(j, "_speed", out._speed);
    engine::Read(j, "_rotationSpeed", out._rotationSpeed);
    engine::Read(j, "_distanceToChangePoint", out._distanceToChangePoint);
    engine::Read(j, "_order", out._order);
    engine::Read(j, "_health", out._health);
    engine::Read(j, "_hasHelmet", out._hasHelmet);
    // The "_weaponPreset" and "_strategyPreset" members hold ids, so they go into the Id fields;
    // the pointer fields of the same names stay as they are until ResolveReferences.
    engine::Read(j, "_weaponPreset", out._weaponPresetId);
    engine::Read(j, "_typeUnit", out._typeUnit);
    engine::Read(j, "_uniqueTypeUnit", out._uniqueTypeUnit);
    engine::Read(j, "_strategyPreset", out._strategyPresetIds);
    engine::Read(j, "_viewPrefab", out._viewPrefab);
    engine::Read(j, "muzzleFlash", out.muzzleFlash);
    engine::Read(j, "shot", out.shot);
    engine::Read(j, "sparks", out.sparks);
    engine::Read(j, "bulletHole", out.bulletHole);
}

void ReadPreset(const nlohmann::json& j, EnemyUnitPreset& out) {
    // The cast selects the base overload. Without it the call would match this same function and
    // recurse without end.
    ReadPreset(j, static_cast<UnitPreset&>(out));
    engine::Read(j, "_damageParticlePrefab", out._damageParticlePrefab);
    engine::Read(j, "_headShotParticlePrefab", out._headShotParticlePrefab);
}

void ReadPreset(const nlohmann::json& j, BossUnitPreset& out) {
    ReadPreset(j, static_cast<EnemyUnitPreset&>(out));
    engine::Read(j, "_healthSecondPhase", out._healthSecondPhase);
    engine::Read(j, "_attacksInFirstPhase", out._attacksInFirstPhase);
    engine::Read(j, "_attacksInSecondPhase", out._attacksInSecondPhase);
    engine::Read(j, "_rocketPrefab", out._rocketPrefab);
}

void ReadPreset(const nlohmann::json& j, KamikazeUnitPreset& out) {
    ReadPreset(j, static_cast<EnemyUnitPreset&>(out));
    engine::Read(j, "_bombPreset", out._bombPreset);
}

void ReadPreset(const nlohmann::json& j, RocketUnitPreset& out) {
    ReadPreset(j, static_cast<EnemyUnitPreset&>(out));
    engine::Read(j, "_rocketPrefab", out._rocketPrefab);
}

void ReadPreset(const nlohmann::json& j, MolotovUnitPreset& out) {
    ReadPreset(j, static_cast<UnitPreset&>(out));
    // The skill is created only when the data has the member, so a preset without one keeps a null
    // _skillPreset, which users must allow for.
    if (j.contains("_skillPreset")) {
        auto skill = std::make_shared<MolotovPreset>();
        preset_json::ReadRecord(j, "_skillPreset", *skill);
        out._skillPreset = std::move(skill);
    }
}

void ReadPreset(const nlohmann::json& j, PlayerUnitPreset& out) {
    ReadPreset(j, static_cast<UnitPreset&>(out));
    engine::Read(j, "_timeCoverAnimation", out._timeCoverAnimation);
    engine::Read(j, "_footstepClip", out._footstepClip);
}

namespace {

// ReadPreset is chosen at compile time from the static type, so the object is read as its exact
// class here, before the pointer is converted to the base.
template <class Kind>
std::shared_ptr<UnitPreset> Make(const nlohmann::json& j) {
    auto preset = std::make_shared<Kind>();
    ReadPreset(j, *preset);
    return preset;
}

struct KindEntry {
    std::string_view name;
    std::shared_ptr<UnitPreset> (*make)(const nlohmann::json&);
};

// The one list of kinds: lookup, UnitPresetKinds and the error text all walk it. A new kind needs
// an entry here, and its name should equal what that class's Kind() returns.
constexpr KindEntry kKinds[] = {
    {"UnitPreset", &Make<UnitPreset>},
    {"EnemyUnitPreset", &Make<EnemyUnitPreset>},
    {"BossUnitPreset", &Make<BossUnitPreset>},
    {"KamikazeUnitPreset", &Make<KamikazeUnitPreset>},
    {"RocketUnitPreset", &Make<RocketUnitPreset>},
    {"MolotovUnitPreset", &Make<MolotovUnitPreset>},
    {"PlayerUnitPreset", &Make<PlayerUnitPreset>},
};

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<std::string_view>& UnitPresetKinds() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& k : kKinds) out.push_back(k.name);
        return out;
    }();
    return names;
}

std::shared_ptr<UnitPreset> ReadUnitPreset(const nlohmann::json& j) {
    // Preset before the read, so data without a "kind" member ends up as a plain UnitPreset.
    std::string kind = "UnitPreset";
    engine::Read(j, "kind", kind);
    for (const auto& k : kKinds)
        if (k.name == kind) return k.make(j);
    // Reached only when no entry matched. The separator is skipped while the text is empty, giving
    // "UnitPreset, EnemyUnitPreset, ...".
    std::string known;
    for (const auto& k : kKinds) known += (known.empty() ? "" : ", ") + std::string(k.name);
    throw engine::DataError("unknown unit preset kind '" + kind + "' (expected one of " + known + ")", "kind");
}

void ResolveReferences(UnitPreset& preset, const WeaponPresetCollection& weapons,
                       const StrategyPresetCollection& strategies) {
    // Old results are dropped first, so resolving the same preset again neither keeps a stale
    // weapon nor doubles its strategies.
    preset._weaponPreset = nullptr;
    if (preset._weaponPresetId != 0) {
        preset._weaponPreset = weapons.FindAnyPresetWithId(preset._weaponPresetId);
        if (!preset._weaponPreset)
            throw engine::DataError("no weapon preset with id " + std::to_string(preset._weaponPresetId),
                                    "_weaponPreset");
    }
    preset._strategyPreset.clear();
    for (std::size_t i = 0; i < preset._strategyPresetIds.size(); ++i) {
        const int id = preset._strategyPresetIds[i];
        auto strategy = strategies.FindPreset(id);
        // An unknown id stops the work instead of being skipped, which would shift later
        // strategies away from their positions in the id list. With ids {3, 9} and no 9, the error
        // names "_strategyPreset[1]" and the list is left holding only 3.
        if (!strategy)
            throw engine::DataError("no strategy preset with id " + std::to_string(id),
                                    "_strategyPreset[" + std::to_string(i) + "]");
        preset._strategyPreset.push_back(std::move(strategy));
    }
}
