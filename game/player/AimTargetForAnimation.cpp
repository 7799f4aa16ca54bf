/*
 * Keeps this object at the point the player aims at, by casting a ray from the camera each frame.
 * Init must run before Update does anything; InitSniperMod adds the bullet signals. Those signals
 * and the end of the level switch _isActive, which decides whether Update moves the object. The
 * subscriptions share one disposable that ends with the component.
 */
#include "game/player/AimTargetForAnimation.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/shooter/AimController.h"
#include "game/shooter/SniperBullet.h"

// Created on first use, so Init and InitSniperMod share one set whichever of them runs first.
std::shared_ptr<engine::CompositeDisposable> AimTargetForAnimation::Disposables() {
    if (!_disposables) _disposables = DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    return _disposables;
}

void AimTargetForAnimation::Init(engine::Camera* camera, AimController* aimController,
                                 std::shared_ptr<ReactiveEvent<>> loseLevel, std::shared_ptr<ReactiveEvent<>> winLevel) {
    _mainCamera = camera;
    _aimController = aimController;
    _inited = true;
    _layerMaskValue = _collisionMask;
    _isActive = true;
    _loseLevel = std::move(loseLevel);
    _winLevel = std::move(winLevel);
    // The signals are the level's; the handles go with this component.
    auto disposables = Disposables();
    // The handlers capture this, so they must be dropped before the component goes; the shared set
    // sees to that. A null signal is skipped.
    for (const auto& signal : {_loseLevel, _winLevel})
        if (signal) disposables->Add(signal->SubscribeWithSkip([this] { OffTarget(); }));
}

void AimTargetForAnimation::InitSniperMod(BulletSignal onBulletFired, BulletSignal onBulletDestroyed) {
    _onBulletFired = std::move(onBulletFired);
    _onBulletDestroyed = std::move(onBulletDestroyed);
    auto disposables = Disposables();
    if (_onBulletFired) disposables->Add(_onBulletFired->SubscribeWithSkip([this](const engine::Ref<SniperBullet>&) {
        OffTarget();
    }));
    if (_onBulletDestroyed)
        disposables->Add(_onBulletDestroyed->SubscribeWithSkip(
            [this](const engine::Ref<SniperBullet>& bullet) { OnTarget(bullet); }));
}

// The object is not hidden or reset: Update stops moving it, so it stays where it was last placed.
void AimTargetForAnimation::OffTarget() { _isActive = false; }

void AimTargetForAnimation::OnTarget(const engine::Ref<SniperBullet>&) { _isActive = true; }

// Sniper mode aims straight along the camera; otherwise the aim controller gives the direction
// from the camera's position. A missing camera or controller yields zero, which Update must test
// before casting.
engine::Vector3 AimTargetForAnimation::AimDirection() const {
    const engine::Camera* camera = _mainCamera.get();
    if (!camera) return engine::Vector3::zero;
    const engine::Vector3 origin = camera->transform().position();
    if (_isSniperMod) return camera->transform().forward().normalized();
    AimController* aim = _aimController.get();
    return aim ? aim->GetAimDirectionShoot(origin).normalized() : engine::Vector3::zero;
}

void AimTargetForAnimation::Update() {
    if (!_isActive || !_inited) return;
    const engine::Camera* camera = _mainCamera.get();
    if (!camera || (!_isSniperMod && !_aimController)) return;
    const engine::Vector3 origin = camera->transform().position();
    const engine::Vector3 direction = AimDirection();
    engine::RaycastHit hit;
    // A zero direction has nothing to meet: the ray's point at any distance is its origin.
    if (direction != engine::Vector3::zero &&
        engine::Physics::Raycast(origin, direction, hit, _rayDistance, _layerMaskValue)) {
        // The offset applies only to a hit. On a miss from the origin along (0, 0, 1) with a ray
        // distance of 50, the object goes to (0, 0, 50) exactly.
        transform().SetPosition(hit.point + _sphereOffset);
    } else {
        transform().SetPosition(origin + direction * _rayDistance);
    }
}

void AimTargetForAnimation::OnDestroy() {
    if (_disposables) _disposables->Dispose();
    BaseMonobehaviour::OnDestroy();
}
