#pragma once

// The player's thrown grenade. While the grenade aim is held it sits in the hand and draws its
// flight line to the aim target; on release the line goes and the target is fixed; the throw
// detaches it and flies it along the arc to the target in the preset's _duration. There it
// explodes: shake, sound, the blast particles scaled to _range, the input signals raised again, and
// one pass of area damage after the next physics step (so that the physics world has seen the
// frame's moves). The grenade is removed 8 seconds after the explosion.
//
// The input signals are raised only while the level is still played (when the level has handed a
// test for it): a level won or lost during the flight must not get its input back.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Impulse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/DamageContext.h"
#include "game/presets/MolotovPreset.h"

class GrenadeProjectile : public BaseMonobehaviour {
public:
    static constexpr float kExplosionVolume = 0.5f;
    static constexpr float kDestroyAfterExplosion = 8.0f;

    // The grenade-input and fire-input signals, raised with true at the explosion.
    void Init(std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput, std::shared_ptr<ReactiveEvent<bool>> onCanInput);
    // Whether the level is still played; asked at the explosion before the input signals are raised.
    // None (the default) counts as played.
    void SetLevelPlaying(std::function<bool()> isLevelPlaying) { _isLevelPlaying = std::move(isLevelPlaying); }
    // Starts aiming: the flight line from startPoint to the target, redrawn every frame.
    void Construct(engine::Transform* targetPos, const engine::Vector3& startPoint);
    // Ends aiming: the line stops and hides, the target point is fixed.
    void StopUpdateTrajectory();
    // Detaches the grenade and flies it to the target. Only the first call throws.
    void StartThrow();
    // Counts _lifeTime down and removes the grenade at 0; nothing calls it.
    void UpdateZoneDamage();

    void OnDisable() override;
    void OnDestroy() override;

    bool isThrown() const { return _thrown; }
    bool isExploded() const { return _exploded; }
    // Point i of the flight line toward `target` (u = i / _trajectoryResolution).
    engine::Vector3 TrajectoryPoint(int i, const engine::Vector3& target) const;

    // Template data, in the scene's order.
    engine::Ref<engine::ParticleSystem> _particleSystem;  // the blast, hidden until the explosion
    engine::Ref<engine::GameObject> _projectileModel;     // the visible grenade
    engine::Color _startColor;
    engine::Color _currentColor;
    std::shared_ptr<const MolotovPreset> _preset;  // _power damage, _range radius, _duration flight and life
    engine::AnimationCurve _animationCurve;        // arc height over the flight (t in 0..1)
    engine::Color _sphereDebugColor;
    engine::Ref<engine::LineRenderer> _lineRenderer;  // the flight line
    int _layerMask = 0;
    int _trajectoryResolution = 20;
    engine::AudioClipPtr _audioClip;  // explosion sound
    engine::Ref<engine::ImpulseSource> _impulseSource;
    // State.
    engine::Vector3 _rotationAxis;
    float _rotationSpeed = 0.0f;
    engine::Ref<engine::Transform> _targetPos;  // aimed at
    engine::Vector3 _target;                    // fixed at the throw
    engine::Vector3 _startPoint;
    float elapsedTime = 0.0f;
    float journeyLength = 0.0f;
    float _lifeTime = 0.0f;
    float _lastAttackTime = 0.0f;
    std::vector<engine::DisposablePtr> _disposables;
    engine::DisposablePtr _updateDisposable;
    std::shared_ptr<ReactiveEvent<bool>> _onCanGrenadeInput;
    std::shared_ptr<ReactiveEvent<bool>> _onCanInput;
    DamageContext _damageContext;

private:
    void UpdatePreview();
    void UpdateFlight();
    void Explode();
    void StopUpdate();
    engine::Vector3 CurrentTarget() const;
    float FlightTime() const;
    float Range() const;
    static engine::Task<> DamageRoutine(engine::Ref<GrenadeProjectile> self, engine::CancellationToken token);

    std::function<bool()> _isLevelPlaying;
    std::shared_ptr<engine::CancellationTokenSource> _damageRoutine;
    bool _thrown = false;
    bool _exploded = false;
};
