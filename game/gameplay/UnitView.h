#pragma once
// The scene side of a unit: what a unit template carries for the unit model to drive. Fields are
// set by the template builders; the getters read them back (null once the part is gone).
// Several getters share a class's name, so types inside these classes are written with "::".
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/particles/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/gameplay/BillboardSpriteRenderer.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/EnemyHealthView.h"
#include "game/gameplay/HealthInfo.h"

class UnitView : public BaseMonobehaviour {
public:
    engine::Ref<::DamageObservable> _bodyDamageObservable;  // the body hit box
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;  // the body collider
    engine::Ref<engine::Transform> _gunHolder;  // where the weapon goes

    ::DamageObservable* BodyDamageObservable() const { return _bodyDamageObservable.get(); }
    engine::Animator* Animator() const { return _animator.get(); }
    engine::Collider* Collider() const { return _collider.get(); }
    engine::Transform* GunHolder() const { return _gunHolder.get(); }
};

class EnemyUnitView : public UnitView {
public:
    engine::Ref<::HeadDamageObservable> _headDamageObservable;  // the head hit box
    std::vector<engine::AudioClipPtr> _hitClips;
    engine::AudioClipPtr _introClip;
    engine::Ref<BillboardSpriteRenderer> _billboard;
    engine::Ref<EnemyHealthView> _healthView;
    engine::Ref<::HealthInfo> _healthInfo;

    ::HeadDamageObservable* HeadDamageObservable() const { return _headDamageObservable.get(); }
    const std::vector<engine::AudioClipPtr>& HitClips() const { return _hitClips; }
    const engine::AudioClipPtr& IntroClip() const { return _introClip; }
    BillboardSpriteRenderer* Billboard() const { return _billboard.get(); }
    EnemyHealthView* HealthView() const { return _healthView.get(); }
    ::HealthInfo* HealthInfo() const { return _healthInfo.get(); }
};

class FlyBossUnitView : public EnemyUnitView {
public:
    engine::Ref<engine::Transform> _rocketLauncher;  // where the boss launches from
    engine::Ref<EnemyHealthView> _enemyHealth;
    engine::Ref<engine::GameObject> _deathParticles;  // shown at the boss's death

    engine::Transform* RocketLauncher() const { return _rocketLauncher.get(); }
    EnemyHealthView* EnemyHealth() const { return _enemyHealth.get(); }
    engine::GameObject* DeathParticles() const { return _deathParticles.get(); }
};

class SniperUnitView : public EnemyUnitView {
public:
    engine::Ref<engine::LineRenderer> _laser;  // the aiming laser

    engine::LineRenderer* Laser() const { return _laser.get(); }
};

class PlayerUnitView : public UnitView {
public:
    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::AudioClipPtr> _hitClips;

    engine::AudioSource* AudioSource() const { return _audioSource.get(); }
    const std::vector<engine::AudioClipPtr>& HitClips() const { return _hitClips; }
    // The body hit box when it is the player's kind, else null.
    ::PlayerDamageObservable* PlayerDamageObservable() const {
        return dynamic_cast<::PlayerDamageObservable*>(_bodyDamageObservable.get());
    }
};
