#include "game/shooter/SniperBullet.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/time/Time.h"
#include "game/sound/SoundManager.h"

void SniperBullet::Init(engine::Vector3 startPos, const engine::RaycastHit& hit,
                        std::shared_ptr<ReactiveEvent<engine::Ref<SniperBullet>>> onBulletDestroyed, float damage,
                        DamageObservable* enemy) {
    _startPos = startPos;
    _previousPosition = startPos;
    _targetHit = hit;
    _onBulletDestroyed = std::move(onBulletDestroyed);
    _enemy = enemy;
    _progress = 0.0f;
    _currentLifeTime = _lifeTime;
    _isActive = true;
    _damageCtx = DamageContext(damage, 1.0f, 0.0f, 0.0f);
    engine::Transform* target = hit.transform();
    _targetTransform = target;
    // Where on the target the bullet lands, in world axes, so a moving target still gets hit there.
    _localHitOffset = target ? hit.point - target->position() : engine::Vector3{};
    _targetFixed = target == nullptr;  // nothing to follow: fly to the hit point itself
    transform().SetPosition(startPos);
}

bool SniperBullet::HasPassedTarget(engine::Vector3 previousPosition, engine::Vector3 currentPosition,
                                   engine::Vector3 targetPosition) {
    return engine::Vector3::Dot(targetPosition - previousPosition, currentPosition - previousPosition) < 0.0f;
}

void SniperBullet::FixedUpdate() {
    if (!_isActive) return;
    engine::Transform* target = _targetTransform.get();
    if (!target && !_targetFixed) {
        // The target went away mid-flight: nothing to hit, but normal speed must still come back.
        DestroyBullet();
        return;
    }
    // Real time, so the flight keeps its pace whatever the time scale.
    const float dt = gameObject().engine().time().unscaledDeltaTime();
    engine::Transform& self = transform();
    _previousPosition = self.position();
    _progress += _bulletSpeed * dt;
    self.Rotate(engine::Vector3::forward, 360.0f * dt, engine::Space::Self);
    const engine::Vector3 end = target ? target->position() + _localHitOffset : _targetHit.point;
    const float t = std::clamp(_progress, 0.0f, 1.0f);
    self.SetPosition(_startPos + (end - _startPos) * t);
    if (_progress >= 1.0f || HasPassedTarget(_previousPosition, self.position(), end)) {
        OnTargetReached();
        return;
    }
    _currentLifeTime -= dt;
    if (_currentLifeTime <= 0.0f) DestroyBullet();
}

void SniperBullet::OnTargetReached() {
    if (!_isActive) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->StopKillCam();
    if (DamageObservable* enemy = _enemy.get()) enemy->Hit(_damageCtx);
    DestroyBullet();
}

void SniperBullet::DestroyBullet() {
    if (!_isActive) return;  // one ending per flight: one destroyed notice, at most one hit
    _isActive = false;
    if (_onBulletDestroyed) _onBulletDestroyed->Notify(engine::Ref<SniperBullet>(this));
    engine::Destroy(&gameObject());
}

void SniperBullet::OnDestroy() {
    if (!_isActive) return;
    _isActive = false;
    if (DamageObservable* enemy = _enemy.get()) enemy->Hit(_damageCtx);
    if (_onBulletDestroyed) _onBulletDestroyed->Notify(engine::Ref<SniperBullet>(this));
}
