#pragma once
// Switches a unit's aiming rig on (1) and off (0), and hands out its arm rig.
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shooter/RigComponent.h"

class EnemyRigController : public engine::Component {
public:
    engine::Ref<engine::Rig> rig;
    engine::Ref<::RigComponent> rigComponent;

    ::RigComponent* RigComponent() const { return rigComponent.get(); }
    void SetWeightRig(float weight);
};
