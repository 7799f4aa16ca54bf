#pragma once

// The interactive level objects (explosive barrels), by kind.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/presets/InteractiveObject.h"

class InteractiveObjectCollection {
public:
    std::vector<std::shared_ptr<InteractiveObject>> interactiveObjects;

    // The template of the first object of that kind; none (empty) with the warning
    // "No interactive object found for type: <name>" when there is none.
    std::string GetPrefabInteractiveObject(InteractiveObject::InteractiveType type) const;
};

void ReadPreset(const nlohmann::json& j, InteractiveObjectCollection& out);
