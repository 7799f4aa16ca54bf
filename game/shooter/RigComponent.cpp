/*
 * Copies a preset's hand and elbow placement onto the arm's two transforms, each handled apart
 * from the other.
 */
#include "game/shooter/RigComponent.h"

void RigComponent::SetTransform(const WeaponRig::RigPreset& preset) {
    if (auto* t = target.get()) {
        t->SetLocalPosition(preset.handPos);
        t->SetLocalEulerAngles(preset.handRot);
    }
    if (auto* h = hint.get()) {
        h->SetLocalPosition(preset.cubitPos);
        h->SetLocalEulerAngles(preset.cubitRot);
    }
}
