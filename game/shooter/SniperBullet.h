#pragma once
// The kill camera's bullet: a shot that would kill, carried to its target in slow motion. It flies on
// real time, one physics step at a time, toward the hit object plus the offset of the hit point, so a
// moving target is still met; on arrival it lands the shot's damage through the hit box. A flight
// that outlives its life time, or whose target is gone, ends without damage. Either way the bullet
// raises its destroyed signal (listeners must not keep it) and destroys its object.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"

class SniperBullet : public engine::Component {
public:
    void Init(engine::Vector3 startPos, const engine::RaycastHit& hit,
              std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>> onBulletDestroyed, float damage,
              DamageObservable* enemy);

    // Whether the last step moved away from the target.
    static bool HasPassedTarget(engine::Vector3 previousPosition, engine::Vector3 currentPosition,
                                engine::Vector3 targetPosition);
    void OnTargetReached();
    void DestroyBullet();

    void FixedUpdate() override;
    // Taken away mid-flight (its holder went with the level): the shot still lands on a target
    // that is there, and the destroyed notice still brings normal speed back.
    void OnDestroy() override;

    float _bulletSpeed = 1.0f;
    float _lifeTime = 15.0f;
    std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>> _onBulletDestroyed;
    float _currentLifeTime = 0.0f;
    bool _isActive = true;
    engine::Vector3 _startPos{};
    engine::RaycastHit _targetHit;
    engine::Ref<DamageObservable> _enemy;
    engine::Vector3 _previousPosition{};
    float _progress = 0.0f;
    engine::Ref<engine::Transform> followPoint;
    engine::Vector3 _localHitOffset{};
    engine::Ref<engine::Transform> _targetTransform;
    DamageContext _damageCtx;

private:
    bool _targetFixed = false;
};
