#pragma once
// Hand and elbow poses that each weapon authors for the rigs holding it: the player's four arm rigs
// (shooting, cover, running, reloading) and the enemy units' one.
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/BaseMonobehaviour.h"

class InteractiveWeapon;

class WeaponRig : public BaseMonobehaviour {
public:
    // Local placements of the hand target and the elbow hint; rotations in degrees.
    struct RigPreset {
        engine::Vector3 handPos;
        engine::Vector3 handRot;
        engine::Vector3 cubitPos;
        engine::Vector3 cubitRot;

        friend bool operator==(const RigPreset&, const RigPreset&) = default;
    };
    struct WeaponRigPreset {
        std::vector<RigPreset> rigPresets;
    };

    // Rig ids, in the order the player's rig sets use them; the last one is the enemy units'.
    static constexpr int kShootRig = 0;
    static constexpr int kCoverRig = 1;
    static constexpr int kRunRig = 2;
    static constexpr int kReloadRig = 3;
    static constexpr int kEnemyRig = 4;

    // The pose `rigId` of a weapon, read from the weapon component its template builds: its shootRig,
    // coverRig, runRig, reloadRig or enemyRig; none for any other id or no weapon. Templates are
    // builders, so the poses come from a built weapon (the one in hand), never from the preset.
    static std::optional<RigPreset> GetRig(const InteractiveWeapon* weapon, int rigId);
    static std::optional<RigPreset> GetRig(const InteractiveWeapon& weapon, int rigId) { return GetRig(&weapon, rigId); }
};
