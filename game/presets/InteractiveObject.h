#pragma once

// An interactive level object's preset: its kind and its template. The spawner that places them
// belongs to the level code.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/InteractiveObjectType.h"

class InteractiveObject {
public:
    using InteractiveType = InteractiveObjectType;

    InteractiveType _type = InteractiveType::ExplosiveBarrel;
    std::string _prefab;  // the object's template

    InteractiveType Type() const { return _type; }
    const std::string& Prefab() const { return _prefab; }
};

void ReadPreset(const nlohmann::json& j, InteractiveObject& out);
