#pragma once

// Every unit preset, of any kind, found by behaviour class or by model id.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/presets/UnitPreset.h"

class UnitPresetCollection {
public:
    std::vector<std::shared_ptr<UnitPreset>> _unitPresets;

    // The first preset of that behaviour class; throws "Can't find unit preset by type: <name>".
    std::shared_ptr<UnitPreset> GetPreset(TypeUnit unitType) const;
    // The same search by number; the message ends with the number.
    std::shared_ptr<UnitPreset> GetPresetD(int unitType) const;
    // The first preset of that model id (how spawns resolve their units); the message ends with the number.
    std::shared_ptr<UnitPreset> GetPresetID(int uniqueUnitTypeID) const;
    const std::vector<std::shared_ptr<UnitPreset>>& GetPresets() const { return _unitPresets; }
};

// Reads the presets with their references unresolved (see ResolveReferences).
void ReadPreset(const nlohmann::json& j, UnitPresetCollection& out);
