#pragma once
// The kill camera's bullet: a shot that would kill, carried to its target in slow motion. For now it
// only takes its flight from the shooting behaviour; the flight and the bullet camera come with the
// kill camera.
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
};
