#include "game/shooter/SniperBullet.h"

#include "engine/core/GameObject.h"

void SniperBullet::Init(engine::Vector3 startPos, const engine::RaycastHit& hit,
                        std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>> onBulletDestroyed, float damage,
                        DamageObservable* enemy) {
    _startPos = startPos;
    _previousPosition = startPos;
    _targetHit = hit;
    _onBulletDestroyed = std::move(onBulletDestroyed);
    _enemy = enemy;
    _progress = 0.0f;
    _currentLifeTime = 0.0f;
    _isActive = true;
    _damageCtx = DamageContext(damage, 1.0f, 0.0f, 0.0f);
    engine::Collider* col = hit.collider.get();
    _targetTransform = col ? &col->transform() : nullptr;
    // Where on the target the bullet lands, in world axes, so a moving target still gets hit there.
    _localHitOffset = col ? hit.point - col->transform().position() : engine::Vector3{};
    transform().SetPosition(startPos);
}
