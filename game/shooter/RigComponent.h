#pragma once
// The hand target and elbow hint of an arm rig; weapons and steps pose them from rig presets.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/shooter/WeaponRig.h"

class RigComponent : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hint;

    // Local placements; rotations in degrees. A missing transform is skipped.
    void SetTransform(const WeaponRig::RigPreset& preset);
};
