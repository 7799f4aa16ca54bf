/*
 * Moves one rocket along a straight line plus a curve offset and ends it in a single explosion,
 * reached by arrival or by damage. Update does nothing until InitializeTrajectory sets _isMoving.
 * Each frame's position is worked out afresh from the elapsed time, so steps of uneven length do
 * not add up to drift. At t = 1 Land hits the target and then calls Explosion, while TakeDamage
 * goes to Explosion alone; both ways meet at the _exploded flag.
 */
#include "game/units/GrenadeFlyBoss.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/sound/SoundManager.h"

void GrenadeFlyBoss::InitializeTrajectory(const engine::Vector3& startPosition, const engine::Vector3& targetPosition,
                                          DamageObservable* player) {
    _startPosition = startPosition;
    _targetPosition = targetPosition;
    _player = player;
    _elapsedTime = 0.0f;
    _isMoving = true;
    if (_useCurveOnX) _curveDirection = engine::Engine::Current().random().value() < 0.5f ? 1 : -1;
    _damageContext = DamageContext(_rocketDamage, 1.0f, 100.0f, 0.0f);
    // The callback captures this, so the subscription is kept in _disposables and has to end no
    // later than the rocket does.
    if (BodyDamageObservable* hitBox = _bodyDamageObservable.get())
        _disposables.push_back(
            hitBox->OnDamageTaken().Subscribe([this](const DamageContext& ctx) { TakeDamage(ctx); }));
}

engine::Vector3 GrenadeFlyBoss::PositionAt(float t) const {
    // Halfway from x = 0 to x = 10 with a curve value of 2 and direction -1, x is 5 - 2 = 3. The
    // flight ends exactly on the target only if the curve is 0 at t = 1.
    engine::Vector3 position = _startPosition + (_targetPosition - _startPosition) * t;
    const float offset = _animationCurve.Evaluate(t);
    if (_useCurveOnX) position.x += offset * static_cast<float>(_curveDirection);
    else position.y += offset;
    return position;
}

void GrenadeFlyBoss::Update() {
    if (!_isMoving) return;
    const float dt = engine::Engine::Current().time().deltaTime();
    _elapsedTime += dt;
    // A zero flight time lands at once rather than dividing by zero.
    const float t = _timeTrevel > 0.0f ? engine::Mathf::Clamp01(_elapsedTime / _timeTrevel) : 1.0f;
    const engine::Vector3 next = PositionAt(t);
    engine::Transform& self = transform();
    const engine::Vector3 current = self.position();
    // Without movement there is no direction to look along, so the last rotation stays.
    if (!(next == current)) {
        _direction = next - current;
        self.SetRotation(engine::Quaternion::LookRotation(_direction));
    }
    if (engine::Transform* model = _viewModel.get()) model->Rotate(engine::Vector3::forward, _rotationSpeed * dt, engine::Space::Self);
    self.SetPosition(next);
    // Comes after SetPosition, because Explosion places its effect and sound at the transform's
    // position.
    if (t >= 1.0f) Land();
}

void GrenadeFlyBoss::Land() {
    _isMoving = false;
    if (DamageObservable* target = _player.get()) target->Hit(_damageContext);
    Explosion();
}

void GrenadeFlyBoss::TakeDamage(DamageContext ctx) {
    if (_health <= 0.0f || _exploded) return;
    // With 10 health, hits of 4, 4 and 4 leave 6, 2 and -2, and the third one explodes it.
    _health -= ctx.Damage;
    if (_health <= 0.0f) Explosion();
}

void GrenadeFlyBoss::Explosion() {
    if (_exploded) return;
    _exploded = true;
    // Shot down in the air: the flight must not land it later this frame.
    _isMoving = false;
    if (engine::AudioSource* flight = _audioSource.get()) flight->Stop();
    if (engine::ImpulseSource* shake = _impulseSource.get()) shake->GenerateImpulse();
    const engine::Vector3 at = transform().position();
    if (_explosionPart.build) {
        engine::GameObject& effect = engine::Instantiate(_explosionPart, at, engine::Quaternion::identity);
        engine::Destroy(effect, kEffectLifetime);
    }
    if (_explosionClip)
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayClipAtPoint(_explosionClip, at, kExplosionVolume);
    DisposeAll();
    engine::Destroy(&gameObject());
}

void GrenadeFlyBoss::DisposeAll() {
    // The list is emptied before anything is disposed, so the second call, from OnDestroy after an
    // explosion, finds nothing left to do.
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (auto& d : disposables)
        if (d) d->Dispose();
}

void GrenadeFlyBoss::OnDestroy() {
    DisposeAll();
    BaseMonobehaviour::OnDestroy();
}
