/*
 * Passes the weight on as given, unclamped; without a rig, nothing happens.
 */
#include "game/units/EnemyRigController.h"

void EnemyRigController::SetWeightRig(float weight) {
    if (auto* r = rig.get()) r->SetWeight(weight);
}
