#pragma once

// The player template's index of its own parts, for the level managers and the player model. It
// does nothing itself; the template builder fills it in.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseMonobehaviour.h"

class AimBehaviour;
class AimTargetForAnimation;
class BasicBehaviour;
class GrenadeSkill;
class RigController;
class ShootBehaviour;

class PlayerController : public BaseMonobehaviour {
public:
    engine::Ref<engine::Transform> followPoint;  // what the camera follows
    engine::Ref<BasicBehaviour> basicBehaviour;
    engine::Ref<AimBehaviour> aimBehaviour;
    engine::Ref<ShootBehaviour> shotBehaviour;
    engine::Ref<AimTargetForAnimation> aimTarget;
    engine::Ref<GrenadeSkill> grenadeSkill;
    engine::Ref<RigController> rigController;
    engine::Ref<engine::Transform> shootPointForEnemy;  // where the enemies aim
};
