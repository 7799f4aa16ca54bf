/*
 * Shares start values, null-tolerant access to the view's transform and position, and the movement
 * hold between the player models.
 */
#include "game/player/BasePlayerPm.h"

#include <utility>

#include "game/gameplay/UnitView.h"

BasePlayerPm::BasePlayerPm(Ctx ctx) : _ctx(std::move(ctx)) {
    _speedMoveToTarget = 3.0f;
    _lastHitSoundTime = -1.0f;
}

engine::Transform* BasePlayerPm::Transform() const {
    PlayerUnitView* view = _viewInstance.get();
    return view ? &view->transform() : nullptr;
}

engine::Vector3 BasePlayerPm::Position() const {
    const engine::Transform* t = Transform();
    return t ? t->position() : engine::Vector3::zero;
}

void BasePlayerPm::StopMoveUpdate() {
    // Emptying the slot ends the callback itself, while StopMove alone only sets the flag.
    _moveDisposable->Set(nullptr);
    StopMove(true);
}

void BasePlayerPm::StopMove(bool value) { _isCorving = value; }
