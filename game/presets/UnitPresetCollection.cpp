/*
 * Finds unit presets by linear search and reads them from JSON. The three getters differ only in
 * the predicate they hand to one shared search, and each turns an empty result into an exception,
 * so callers never receive null.
 */
#include "game/presets/UnitPresetCollection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/data/Json.h"

namespace {

// The null test comes before the predicate, so predicates may take a reference. The first match in
// storage order wins.
template <class Pred>
std::shared_ptr<UnitPreset> FindFirst(const std::vector<std::shared_ptr<UnitPreset>>& presets, Pred pred) {
    const auto it = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p && pred(*p); });
    return it == presets.end() ? nullptr : *it;
}

[[noreturn]] void ThrowNotFound(const std::string& what) {
    throw std::runtime_error("Can't find unit preset by type: " + what);
}

}  // namespace

std::shared_ptr<UnitPreset> UnitPresetCollection::GetPreset(TypeUnit unitType) const {
    auto preset = FindFirst(_unitPresets, [unitType](const UnitPreset& p) { return p.TypeUnit() == unitType; });
    if (!preset) ThrowNotFound(EnumName(unitType));
    return preset;
}

// Compares as integers, so a number outside the enum is simply not found and throws.
std::shared_ptr<UnitPreset> UnitPresetCollection::GetPresetD(int unitType) const {
    auto preset = FindFirst(_unitPresets,
                            [unitType](const UnitPreset& p) { return static_cast<int>(p.TypeUnit()) == unitType; });
    if (!preset) ThrowNotFound(std::to_string(unitType));
    return preset;
}

std::shared_ptr<UnitPreset> UnitPresetCollection::GetPresetID(int uniqueUnitTypeID) const {
    auto preset = FindFirst(_unitPresets, [uniqueUnitTypeID](const UnitPreset& p) {
        return static_cast<int>(p.UniqueTypeUnit()) == uniqueUnitTypeID;
    });
    if (!preset) ThrowNotFound(std::to_string(uniqueUnitTypeID));
    return preset;
}

// Entries can be of different classes, so each one goes through ReadUnitPreset, which picks the
// class from its "kind".
void ReadPreset(const nlohmann::json& j, UnitPresetCollection& out) {
    engine::Read(j, "_unitPresets", out._unitPresets,
                 [](const nlohmann::json& e, std::shared_ptr<UnitPreset>& p) { p = ReadUnitPreset(e); });
}
