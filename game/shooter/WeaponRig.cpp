/*
 * Maps a rig id to the matching pose on a built weapon and returns a copy, so changing the result
 * leaves the weapon untouched.
 */
#include "game/shooter/WeaponRig.h"

#include "game/shooter/InteractiveWeapon.h"

std::optional<WeaponRig::RigPreset> WeaponRig::GetRig(const InteractiveWeapon* weapon, int rigId) {
    if (!weapon) return std::nullopt;
    switch (rigId) {
        case kShootRig: return weapon->shootRig;
        case kCoverRig: return weapon->coverRig;
        case kRunRig: return weapon->runRig;
        case kReloadRig: return weapon->reloadRig;
        case kEnemyRig: return weapon->enemyRig;
        default: return std::nullopt;
    }
}
