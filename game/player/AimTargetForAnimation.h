#pragma once

// The point the player's aiming rig and the model's look turn toward. Once initialised it sits each
// frame where the aim ray from the main camera meets the scene: along the camera's view in sniper
// mode, else along the aim controller's shot direction. The level's end, and a sniper bullet in
// flight, park it.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Camera;
}
class AimController;
class SniperBullet;

class AimTargetForAnimation : public BaseMonobehaviour {
public:
    using BulletSignal = std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>>;

    engine::Ref<AimController> _aimController;
    bool _inited = false;
    engine::Ref<engine::Camera> _mainCamera;
    int _collisionMask = 0;  // layers the aim ray stops at; set on the template
    float _rayDistance = 100.0f;
    engine::Vector3 _sphereOffset{};
    bool _isSniperMod = false;  // set on the template
    int _layerMaskValue = 0;
    bool _isActive = true;
    std::shared_ptr<ReactiveEvent<>> _loseLevel;
    std::shared_ptr<ReactiveEvent<>> _winLevel;
    BulletSignal _onBulletFired;
    BulletSignal _onBulletDestroyed;

    // Later lose and win notices park the target.
    void Init(engine::Camera* camera, AimController* aimController, std::shared_ptr<ReactiveEvent<>> loseLevel,
              std::shared_ptr<ReactiveEvent<>> winLevel);
    // A later fired bullet parks it, a later destroyed one frees it again.
    void InitSniperMod(BulletSignal onBulletFired, BulletSignal onBulletDestroyed);
    void OffTarget();
    void OnTarget(const engine::Ref<SniperBullet>& bullet);

    // The aim ray's direction for this frame, unit length or zero.
    engine::Vector3 AimDirection() const;

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::CompositeDisposable> Disposables();

    std::shared_ptr<engine::CompositeDisposable> _disposables;
};
