#pragma once

// Something that blows up where it stands: the bomb a kamikaze carries and the barrels placed in
// levels. A bomb counts down from StartExplode, then hits its target directly and everything around
// it; a barrel (or a bomb) shot down to no health blows up at once, without the direct hit.
//
// Area damage goes only to colliders whose own object carries a BodyDamageObservable: heads,
// helmets and the player's hit box take none, so a bomb hurts the player through its direct hit
// alone. It blows up once: the flag is raised before anything is hit, so a hit box of its own inside
// the blast cannot set it off a second time.
//
// Lifetimes: the countdown and the clean-up timer are registered with the barrel and cancelled when
// it is destroyed, so a bomb destroyed with its carrier never goes off afterwards.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/camera/Impulse.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"
#include "game/presets/MolotovPreset.h"

class ExplodingBarrel : public engine::Component {
public:
    // Seconds an explosion effect stays before it is removed.
    static constexpr float kEffectLifetime = 5.0f;
    static constexpr float kExplosionVolume = 0.5f;
    // The object goes this long after the countdown's length once it has blown up.
    static constexpr float kDestroyAfterDelay = 2.0f;

    // A kamikaze's bomb: listens to its hit box and remembers the target and the carrier. `delay` is
    // not read; the template's _delay is the countdown. Calling it again replaces the earlier setup.
    virtual void Init(float delay, DamageObservable* player, DamageObservable* enemy);
    // A level barrel: only listens to its hit box.
    virtual void Init();

    // Starts the countdown of _delay seconds to Explode. A second call while one runs does nothing.
    void StartExplode();
    // The countdown's end: the show, the direct hit on the target, the area damage. Once only.
    void Explode();
    // A hit on the barrel's own hit box; at no health left it blows up without the direct hit.
    void TakeDamage(DamageContext ctx);

    void OnEnable() override;
    void OnDestroy() override;

    bool isExploded() const { return _isExploded; }
    float health() const { return _health; }
    bool isCountingDown() const { return _countdown != nullptr; }

    // Hits every body hit box within `radius` of `center` on `layerMask` once with `ctx`: colliders
    // whose own object carries a BodyDamageObservable (heads, helmets and the player are immune).
    // Returns how many hit boxes were hit. The grenade's blast uses it too.
    static int HitBodiesInRange(const engine::Vector3& center, float radius, int layerMask, const DamageContext& ctx);

    // Template data, in the scene's order.
    engine::Ref<engine::GameObject> _model;             // shown until the explosion
    engine::Prefab _partEffect;                          // explosion effect; none when build is empty
    engine::Ref<DamageObservable> _damageObservable;     // the barrel's own hit box
    float _health = 1.0f;
    float _damagePlayer = 0.0f;                          // the direct hit on the target
    bool _isOneShot = false;                             // carried; nothing reads it
    engine::Ref<engine::ImpulseSource> _impulseSource;   // camera shake
    std::shared_ptr<const MolotovPreset> _preset;        // _power area damage, _range radius
    int _layerMask = 0;                                  // layers the area damage searches
    engine::AudioClipPtr _explosionClip;
    float _delay = 0.0f;                                 // countdown seconds
    // Set by Init.
    engine::Ref<DamageObservable> _player;               // the target hit box
    engine::Ref<DamageObservable> _enemy;                // the carrier's own hit box
    // Released by the engine with the component, awoken or not; cleared by a second Init.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    bool _isExploded = false;
    DamageContext _damageContext;                        // the direct hit

private:
    void Subscribe();
    void ExplosionShow();
    void AreaDamage();
    void DisposeAll();

    engine::DisposablePtr _hitSubscription;
    engine::DisposablePtr _countdown;
    bool _cleanupScheduled = false;
};
