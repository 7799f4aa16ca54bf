/*
 * Turns two signals into a lasting aim request and, from that, into the animator's aim flag and an
 * override in the behaviour manager. Update copies the request to the animator at once, while the
 * override follows through a delayed routine. The routines check the manager again after their
 * waits, because it may have gone in the meantime.
 */
#include "game/shooter/AimBehaviour.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/shooter/BasicBehaviour.h"

void AimBehaviour::Start() {
    aimBool = engine::Animator::StringToHash("Aim");
    cornerBool = engine::Animator::StringToHash("Corner");

    engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr;
    if (!anim) return;
    engine::Transform* hips = anim->GetBoneTransform(engine::HumanBodyBones::Hips);
    engine::Transform* spine = anim->GetBoneTransform(engine::HumanBodyBones::Spine);
    // Without both bones the stored rotations keep their zero defaults.
    if (!hips || !spine) return;
    engine::Transform* root = hips;
    // A rig with a bone between hips and spine: that bone turns as the hips.
    if (spine->parent() != hips) hips = spine->parent();
    // If the hips bone is this very object, its rotation is the player's facing rather than a
    // pose, so zero is stored.
    initialRootRotation = root == &transform() ? engine::Vector3{} : root->localEulerAngles();
    if (hips) initialHipsRotation = hips->localEulerAngles();
    initialSpineRotation = spine->localEulerAngles();
}

void AimBehaviour::Init(std::shared_ptr<ReactiveEvent<bool>> onReadyShoot, std::shared_ptr<ReactiveEvent<bool>> onTouch,
                        AimController* aimController) {
    _onReadyShoot = std::move(onReadyShoot);
    _onTouch = std::move(onTouch);
    if (_onReadyShoot) _disposables->Add(_onReadyShoot->Subscribe([this](const bool& v) { AimOn(v); }));
    if (_onTouch) _disposables->Add(_onTouch->Subscribe([this](const bool& v) { AimOff(v); }));
    _aimController = aimController;
}

// Takes only true, as AimOff takes only false. Losing readiness therefore does not end aiming;
// only releasing the touch does.
void AimBehaviour::AimOn(bool isAiming) {
    if (isAiming) _isAiming = true;
}

void AimBehaviour::AimOff(bool isAiming) {
    if (!isAiming) _isAiming = false;
}

void AimBehaviour::Update() {
    engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr;
    if (anim) peekCorner = anim->GetBool(cornerBool);
    // One routine per frame while aiming; the override check lets only the first register.
    if (_isAiming) ToggleAimOn();
    canSprint = !aim;
    if (anim) anim->SetBool(aimBool, _isAiming);
}

void AimBehaviour::OnDestroy() {
    // Cancelled first, so that no waiting routine resumes on a component being torn down.
    routines_.Cancel();
    _disposables->Dispose();
    GenericBehaviour::OnDestroy();
}

engine::Task<bool> AimBehaviour::ToggleAimOn() {
    const engine::CancellationToken token = routines_.token();
    co_await engine::Delay(0.05, token);
    if (!behaviourManager) co_return false;
    // Stops if this behaviour is temporarily locked or something already overrides, as tested by
    // the manager.
    if (behaviourManager->GetTempLockStatus(behaviourCode) || behaviourManager->IsOverriding(this)) co_return false;

    aim = true;
    float side = 1.0f;
    if (peekCorner) side = behaviourManager->GetH() < 0.0f ? -1.0f : 1.0f;
    // Taking the absolute value first makes the sign depend on the side alone, however often this
    // runs: 0.5 becomes -0.5 for a left peek and returns to 0.5 afterwards.
    aimCamOffset.x = std::abs(aimCamOffset.x) * side;
    aimPivotOffset.x = std::abs(aimPivotOffset.x) * side;
    co_await engine::Delay(0.1, token);

    if (!behaviourManager) co_return false;
    if (engine::Animator* anim = behaviourManager->GetAnim()) anim->SetFloat(speedFloat, 0.0f);
    behaviourManager->OverrideWithBehaviour(this);
    co_return true;
}

// The aim flag drops at once, but the override is held for another 0.35 seconds.
engine::Task<> AimBehaviour::ToggleAimOff() {
    const engine::CancellationToken token = routines_.token();
    aim = false;
    co_await engine::Delay(0.3, token);
    co_await engine::Delay(0.05, token);
    if (behaviourManager) behaviourManager->RevokeOverridingBehaviour(this);
}
