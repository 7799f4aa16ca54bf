/*
 * Drives the camera and the game clock from two bullet signals. Init wires the fired signal to
 * OnBulletFired and the destroyed signal to SetPlayerCamera, which restores the speed and arms a
 * timer that ends in ResetPlayerCamera. Between those steps _inSlowMotion and _pendingReset record
 * what is still outstanding, so Dispose knows what to restore or cancel.
 */
#include "game/shooter/SniperCameraController.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/time/Time.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/SniperBullet.h"

SniperCameraController::SniperCameraController()
    : _disposables(DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>())) {}

void SniperCameraController::Init(BulletSignal onBulletFired, BulletSignal onBulletDestroyed, engine::Transform*) {
    _onBulletFired = std::move(onBulletFired);
    _onBulletDestroyed = std::move(onBulletDestroyed);
    // The callbacks capture this, so the subscriptions go into _disposables, which must be emptied
    // before the controller dies.
    if (_onBulletFired)
        _disposables->Add(_onBulletFired->SubscribeWithSkip(
            [this](const engine::Ref<SniperBullet>& bullet) { OnBulletFired(bullet); }));
    if (_onBulletDestroyed)
        _disposables->Add(_onBulletDestroyed->SubscribeWithSkip(
            [this](const engine::Ref<SniperBullet>& bullet) { SetPlayerCamera(bullet); }));
}

void SniperCameraController::InitCameras(engine::VirtualCamera* playerCamera, engine::VirtualCamera* bulletCamera) {
    _playerCamera = playerCamera;
    _bulletCamera = bulletCamera;
    _playerCameraFollow = playerCamera ? playerCamera->GetThirdPersonFollow() : nullptr;
}

void SniperCameraController::SetSpeed(float timeScale, float fixedStep) {
    engine::Time& time = gameObject().engine().time();
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->SetTimeScale(timeScale);
    else time.SetTimeScale(timeScale);
    time.SetFixedDeltaTime(fixedStep);  // the clock keeps it above 0
}

void SniperCameraController::OnBulletFired(const engine::Ref<SniperBullet>& bullet) {
    if (_pendingReset) std::exchange(_pendingReset, nullptr)->Dispose();
    SniperBullet* b = bullet.get();
    _bulletTarget = b ? &b->transform() : nullptr;
    if (engine::VirtualCamera* cam = _bulletCamera.get()) {
        cam->SetFollow(_bulletTarget.get());
        cam->SetLookAt(b ? b->followPoint.get() : nullptr);
        cam->SetPriority(kBulletViewPriority);
    }
    _inSlowMotion = true;
    engine::Time& time = gameObject().engine().time();
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->SetTimeScale(kSlowMotionScale);
    else time.SetTimeScale(kSlowMotionScale);
    // The scale is read back from the clock, so the step matches what was applied: at 0.1 it is
    // 0.1 * 0.02 = 0.002 s of game time.
    time.SetFixedDeltaTime(time.timeScale() * kFixedStep);
    if (FollowTarget* follow = _followTarget.get()) follow->SetEnabled(false);
}

void SniperCameraController::SetPlayerCamera(const engine::Ref<SniperBullet>& bullet) {
    _inSlowMotion = false;
    // Speed comes back before the timer is armed; at a tenth of the speed, its one second of game
    // time would last ten real ones.
    SetSpeed(1.0f, kFixedStep);
    DelaySetPlayerCamera(bullet);
}

void SniperCameraController::DelaySetPlayerCamera(const engine::Ref<SniperBullet>&) {
    if (_pendingReset) _pendingReset->Dispose();
    _pendingReset = gameObject().engine().scheduler().Timer(kBackToPlayerDelay).Subscribe(
        [this](const int64_t&) { ResetPlayerCamera(); });
}

void SniperCameraController::ResetPlayerCamera() {
    if (engine::VirtualCamera* cam = _bulletCamera.get()) cam->SetPriority(kPlayerViewPriority);
    if (FollowTarget* follow = _followTarget.get()) follow->SetEnabled(true);
}

void SniperCameraController::Dispose() {
    _disposables->Dispose();
    // A disposed composite disposes whatever is added to it later, so a fresh one is needed for
    // Init to subscribe again.
    _disposables = std::make_shared<engine::CompositeDisposable>();
    if (_pendingReset) std::exchange(_pendingReset, nullptr)->Dispose();
    // Speed is restored only if this controller still holds it slowed, so a teardown outside a
    // flight leaves a time scale set elsewhere alone.
    if (_inSlowMotion) {
        _inSlowMotion = false;
        SetSpeed(1.0f, kFixedStep);
    }
}

void SniperCameraController::OnDestroy() {
    Dispose();
    BaseMonobehaviour::OnDestroy();
}
