/*
 * Clamps constraint and rig weights to 0..1, and finds a rig's constraints and a builder's layer
 * for a rig.
 */
#include "engine/anim/Rig.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void RigConstraint::SetWeight(float value) { weight_ = Mathf::Clamp01(value); }

void Rig::SetWeight(float value) { weight_ = Mathf::Clamp01(value); }

std::vector<RigConstraint*> Rig::GetConstraints() const {
    return gameObject().GetComponentsInChildren<RigConstraint>(true);
}

// Matches by address, returning the first entry; adding layers may invalidate the pointer.
RigBuilder::RigLayer* RigBuilder::FindLayer(const Rig& rig) {
    for (auto& layer : layers)
        if (layer.rig.get() == &rig) return &layer;
    return nullptr;
}

}  // namespace engine
