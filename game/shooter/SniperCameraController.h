#pragma once
// The kill camera's switch, on the level's main camera. A fired bullet takes the view to the bullet
// camera and the game to a tenth of its speed, with the physics step scaled along so steps keep
// their real-time rate; the bullet's end brings normal speed back at once and, a second of game
// time later, the player's view.
#include <memory>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

class FollowTarget;
class SniperBullet;

class SniperCameraController : public BaseMonobehaviour {
public:
    using BulletSignal = std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>>;

    static constexpr int kBulletViewPriority = 11;
    static constexpr int kPlayerViewPriority = 8;
    static constexpr float kSlowMotionScale = 0.1f;
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kBackToPlayerDelay = 1.0f;

    SniperCameraController();

    // Later fired and destroyed notices switch the view; the origin is not kept.
    void Init(BulletSignal onBulletFired, BulletSignal onBulletDestroyed, engine::Transform* origin);
    void InitCameras(engine::VirtualCamera* playerCamera, engine::VirtualCamera* bulletCamera);
    void OnBulletFired(const engine::Ref<SniperBullet>& bullet);
    void SetPlayerCamera(const engine::Ref<SniperBullet>& bullet);
    void DelaySetPlayerCamera(const engine::Ref<SniperBullet>& bullet);
    void ResetPlayerCamera();
    // Drops every subscription and pending timer. A level that goes away mid-flight gets its normal
    // speed back here, since the bullet's end will no longer reach this controller.
    void Dispose();

    void OnDestroy() override;

    bool inSlowMotion() const { return _inSlowMotion; }

    engine::Ref<engine::VirtualCamera> _playerCamera;
    engine::Ref<engine::VirtualCamera> _bulletCamera;
    engine::Ref<FollowTarget> _followTarget;  // set on the template
    engine::ThirdPersonFollow* _playerCameraFollow = nullptr;  // kept only
    engine::Ref<engine::Transform> _bulletTarget;
    std::shared_ptr<engine::CompositeDisposable> _disposables;
    BulletSignal _onBulletFired;
    BulletSignal _onBulletDestroyed;

private:
    void SetSpeed(float timeScale, float fixedStep);

    bool _inSlowMotion = false;
    // The one pending switch back; a new bullet cancels it so it cannot cut that flight's view short.
    engine::DisposablePtr _pendingReset;
};
