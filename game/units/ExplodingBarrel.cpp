/*
 * Runs two routes to one explosion: the countdown ends in Explode, which also hits the target,
 * while hits on the barrel's own box wear its health down in TakeDamage. Both raise the exploded
 * flag, show the effect and end in AreaDamage, which also schedules the object's removal. Init
 * must run first, since it makes the hit subscription and, for a bomb, the target and its damage.
 */
#include "game/units/ExplodingBarrel.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/ReactiveExtensions.h"
#include "game/sound/SoundManager.h"

void ExplodingBarrel::Init(float /*delay*/, DamageObservable* player, DamageObservable* enemy) {
    Subscribe();
    _player = player;
    _enemy = enemy;
    // The direct hit is fixed here, so changing _damagePlayer afterwards has no effect until the
    // next Init.
    _damageContext = DamageContext(_damagePlayer, 1.0f, 100.0f, 0.0f);
}

void ExplodingBarrel::Init() { Subscribe(); }

void ExplodingBarrel::Subscribe() {
    // A second Init (a reused carrier) must not double every hit.
    if (_hitSubscription) _hitSubscription->Dispose();
    _hitSubscription = nullptr;
    DamageObservable* hitBox = _damageObservable.get();
    // Without a hit box the barrel cannot be shot, but a countdown still works.
    if (!hitBox) return;
    _hitSubscription = hitBox->OnDamageTaken().Subscribe([this](const DamageContext& ctx) { TakeDamage(ctx); });
    _disposables->Add(_hitSubscription);
}

void ExplodingBarrel::OnEnable() { _isExploded = false; }

void ExplodingBarrel::StartExplode() {
    // The handle stays set after the countdown fires, so further calls do nothing until DisposeAll
    // clears it.
    if (_countdown || _isExploded) return;
    _countdown = ReactiveExtensions::DelayedCall(_delay, [this] { Explode(); });
    if (_countdown) _disposables->Add(_countdown);
}

void ExplodingBarrel::Explode() {
    if (_isExploded) return;
    _isExploded = true;
    ExplosionShow();
    if (DamageObservable* target = _player.get()) target->Hit(_damageContext);
    AreaDamage();
}

// From health 1, a hit of 0.4 leaves 0.6 and nothing happens; a second of 0.7 brings it below zero
// and sets it off. A countdown still running then finds the flag raised and does nothing.
void ExplodingBarrel::TakeDamage(DamageContext ctx) {
    if (_health <= 0.0f) return;
    _health -= ctx.Damage;
    if (_health > 0.0f || _isExploded) return;
    _isExploded = true;
    ExplosionShow();
    AreaDamage();
}

void ExplodingBarrel::ExplosionShow() {
    const engine::Vector3 at = transform().position();
    if (_partEffect.build) {
        engine::GameObject& effect = engine::Instantiate(_partEffect, at, engine::Quaternion::identity);
        engine::Destroy(effect, kEffectLifetime);
    }
    // Only the model is hidden; the object itself stays until the clean-up timer destroys it.
    if (engine::GameObject* model = _model.get()) model->SetActive(false);
    if (_explosionClip)
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayClipAtPoint(_explosionClip, at, kExplosionVolume);
}

void ExplodingBarrel::AreaDamage() {
    if (_preset) {
        const DamageContext area(_preset->Power(), 1.0f, 0.0f, 0.0f);
        HitBodiesInRange(transform().position(), _preset->Range(), _layerMask, area);
    }
    if (engine::ImpulseSource* shake = _impulseSource.get()) shake->GenerateImpulse();
    // One removal is enough, whichever route got here. With a _delay of 3 the object goes 5
    // seconds after the blast.
    if (_cleanupScheduled) return;
    _cleanupScheduled = true;
    engine::Ref<engine::GameObject> self(&gameObject());
    auto cleanup = ReactiveExtensions::DelayedCall(_delay + kDestroyAfterDelay, [self] { engine::Destroy(self); });
    if (cleanup) _disposables->Add(std::move(cleanup));
}

int ExplodingBarrel::HitBodiesInRange(const engine::Vector3& center, float radius, int layerMask,
                                      const DamageContext& ctx) {
    if (radius <= 0.0f) return 0;
    // Collect first: a hit may destroy or move colliders, and a hit box with two colliders takes one hit.
    std::vector<engine::Ref<BodyDamageObservable>> targets;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(center, radius, layerMask)) {
        auto* body = collider->gameObject().GetComponent<BodyDamageObservable>();
        if (!body) continue;
        engine::Ref<BodyDamageObservable> ref(body);
        if (std::find(targets.begin(), targets.end(), ref) == targets.end()) targets.push_back(ref);
    }
    int hits = 0;
    for (const auto& ref : targets) {
        // An earlier hit may have destroyed this box, so it is looked up again and left out of the
        // count if gone.
        if (BodyDamageObservable* body = ref.get()) {
            body->Hit(ctx);
            ++hits;
        }
    }
    return hits;
}

void ExplodingBarrel::DisposeAll() {
    // Cancels the pending timers and the hit subscription; the handles are then dropped so
    // isCountingDown reports false.
    _disposables->Clear();
    _hitSubscription = nullptr;
    _countdown = nullptr;
}

void ExplodingBarrel::OnDestroy() { DisposeAll(); }
