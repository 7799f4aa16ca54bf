#pragma once

// The curved rocket that rocket units and the boss launch. It flies from the launch point to the
// target over _timeTrevel seconds, bent sideways (a random side) or upward by its curve, spinning
// its model; on landing it hits the target hit box directly and explodes. The player can shoot it
// down on the way: then it explodes in the air and the target takes nothing.
//
// It explodes once: the explosion ends the flight and drops the hit-box subscription, so neither a
// later frame of the flight nor a later shot can land or explode it again before it is gone.

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Impulse.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"

class GrenadeFlyBoss : public BaseMonobehaviour {
public:
    static constexpr float kExplosionVolume = 0.5f;
    // Seconds an explosion effect stays before it is removed.
    static constexpr float kEffectLifetime = 5.0f;

    // Called right after the rocket is created: start, target, the target hit box (may be none:
    // the rocket then lands without a hit). Starts the flight.
    void InitializeTrajectory(const engine::Vector3& startPosition, const engine::Vector3& targetPosition,
                              DamageObservable* player);
    // A hit on the rocket's own hit box; at no health left it explodes in the air.
    void TakeDamage(DamageContext ctx);

    void Update() override;
    void OnDestroy() override;

    bool isMoving() const { return _isMoving; }
    bool isExploded() const { return _exploded; }
    float health() const { return _health; }
    int curveDirection() const { return _curveDirection; }
    // Where the flight puts the rocket at t in 0..1 (the curve's offset included).
    engine::Vector3 PositionAt(float t) const;

    // Template data, in the scene's order, with their defaults.
    engine::AnimationCurve _animationCurve;  // sideways or upward offset over the flight (t in 0..1)
    float _timeTrevel = 2.0f;                // flight seconds
    float _health = 10.0f;
    bool _isOneShot = true;                  // carried; nothing reads it
    float _rocketDamage = 5.0f;
    bool _useCurveOnX = true;                // the curve bends the path sideways, else upward
    float _rotationSpeed = 360.0f;           // model spin, degrees per second
    engine::Prefab _explosionPart;           // explosion effect; none when build is empty
    engine::Ref<engine::Transform> _viewModel;
    engine::Ref<engine::ImpulseSource> _impulseSource;
    engine::Ref<BodyDamageObservable> _bodyDamageObservable;  // its own hit box
    engine::AudioClipPtr _explosionClip;
    engine::Ref<engine::AudioSource> _audioSource;  // the flight sound
    // Flight state.
    engine::Vector3 _startPosition;
    engine::Vector3 _targetPosition;
    float _elapsedTime = 0.0f;
    bool _isMoving = false;
    std::vector<engine::DisposablePtr> _disposables;
    engine::Vector3 _direction;
    engine::Ref<DamageObservable> _player;  // the target hit box
    int _curveDirection = 1;                // 1 or -1
    DamageContext _damageContext;

private:
    void Land();
    void Explosion();
    void DisposeAll();

    bool _exploded = false;
};
