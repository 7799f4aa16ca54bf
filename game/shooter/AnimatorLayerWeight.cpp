/*
 * Switching takes effect at once and does nothing without an animator.
 */
#include "game/shooter/AnimatorLayerWeight.h"

void AnimatorLayerWeight::Switch() {
    if (auto* a = animator.get()) a->SetLayerWeight(layerIndex, 0.0f);
}
