#pragma once
// Hand and elbow poses that a weapon carries for the rigs holding it. Minimal for now: the records
// only; the lookup by weapon and rig id comes with the player's rigs.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/BaseMonobehaviour.h"

class WeaponRig : public BaseMonobehaviour {
public:
    // Local placements of the hand target and the elbow hint; rotations in degrees.
    struct RigPreset {
        engine::Vector3 handPos;
        engine::Vector3 handRot;
        engine::Vector3 cubitPos;
        engine::Vector3 cubitRot;
    };
    struct WeaponRigPreset {
        std::vector<RigPreset> rigPresets;
    };
};
