/*
 * Carries a grenade through aiming, flight and explosion. The calls are meant to come in the order
 * Init, Construct, StopUpdateTrajectory, StartThrow. Aiming and flight each run as a per-frame
 * callback held in the one _updateDisposable slot, so starting one first stops the other.
 * UpdateFlight calls Explode at the end of the arc, which stops the callback, starts DamageRoutine
 * for the delayed area hit and schedules the object's removal.
 */
#include "game/units/GrenadeProjectile.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/math/Mathf.h"
#include "game/core/ReactiveExtensions.h"
#include "game/sound/SoundManager.h"
#include "game/units/ExplodingBarrel.h"

void GrenadeProjectile::Init(std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput,
                             std::shared_ptr<ReactiveEvent<bool>> onCanInput) {
    _onCanGrenadeInput = std::move(onCanGrenadeInput);
    _onCanInput = std::move(onCanInput);
}

float GrenadeProjectile::FlightTime() const { return _preset ? _preset->Duration() : 0.0f; }
float GrenadeProjectile::Range() const { return _preset ? _preset->Range() : 0.0f; }

engine::Vector3 GrenadeProjectile::CurrentTarget() const {
    // A target gone during the aim leaves the last point it had.
    if (engine::Transform* target = _targetPos.get()) return target->position();
    return _target;
}

void GrenadeProjectile::Construct(engine::Transform* targetPos, const engine::Vector3& startPoint) {
    _targetPos = targetPos;
    _startPoint = startPoint;
    // Stored already at the start of the aim, so that CurrentTarget has a point to fall back on if
    // the target's transform goes away.
    _target = CurrentTarget();
    journeyLength = engine::Vector3::Distance(_target, _startPoint);
    if (engine::ParticleSystem* blast = _particleSystem.get()) blast->gameObject().SetActive(false);
    if (engine::LineRenderer* line = _lineRenderer.get()) line->SetEnabled(true);
    engine::Random& random = engine::Engine::Current().random();
    // A random axis and a speed between 180 and 360 degrees per second make each grenade tumble
    // differently in flight.
    _rotationAxis = random.onUnitSphere();
    _rotationSpeed = random.Range(180.0f, 360.0f);
    // Ends an earlier callback before its handle is overwritten; otherwise the old one could no
    // longer be stopped from here.
    StopUpdate();
    _updateDisposable = ReactiveExtensions::StartUpdate([this] { UpdatePreview(); });
    _damageContext = DamageContext(_preset ? _preset->Power() : 0.0f, 1.0f, 0.0f, 0.0f);
}

engine::Vector3 GrenadeProjectile::TrajectoryPoint(int i, const engine::Vector3& target) const {
    // With a resolution of 20, point 5 lies at u = 0.25, a quarter of the way. A resolution of 0
    // or less gives u = 1, the target end, instead of a division by zero.
    const float u = _trajectoryResolution > 0 ? static_cast<float>(i) / static_cast<float>(_trajectoryResolution) : 1.0f;
    engine::Vector3 point = _startPoint + (target - _startPoint) * u;
    point.y += _animationCurve.Evaluate(u);
    return point;
}

void GrenadeProjectile::UpdatePreview() {
    engine::LineRenderer* line = _lineRenderer.get();
    if (!line) return;
    // A negative resolution counts as 0, so the loop still yields one point; 20 yields 21, both
    // ends included.
    const int resolution = std::max(_trajectoryResolution, 0);
    const engine::Vector3 target = CurrentTarget();
    std::vector<engine::Vector3> points;
    points.reserve(static_cast<std::size_t>(resolution) + 1);
    for (int i = 0; i <= resolution; ++i) points.push_back(TrajectoryPoint(i, target));
    line->SetPositions(std::move(points));
}

void GrenadeProjectile::StopUpdateTrajectory() {
    StopUpdate();
    // Read once more at release, so the stored point is where the target stands now and not where
    // it stood when the aim began.
    _target = CurrentTarget();
    if (engine::LineRenderer* line = _lineRenderer.get()) line->SetEnabled(false);
}

void GrenadeProjectile::StartThrow() {
    if (_thrown) return;
    _thrown = true;
    transform().SetParent(nullptr, true);
    _target = CurrentTarget();
    // The flight starts where the grenade really is, not at the point the preview was drawn from,
    // so it does not jump on its first frame.
    _startPoint = transform().position();
    elapsedTime = 0.0f;
    StopUpdate();
    _updateDisposable = ReactiveExtensions::StartUpdate([this] { UpdateFlight(); });
}

void GrenadeProjectile::UpdateFlight() {
    const float dt = engine::Engine::Current().time().deltaTime();
    elapsedTime += dt;
    const float flightTime = FlightTime();
    // With a flight time of 2 seconds, 0.5 elapsed gives t = 0.25. Clamping keeps a long last
    // frame from carrying the grenade past the target. Without a preset the flight time is 0 and
    // it lands on the first update.
    const float t = flightTime > 0.0f ? engine::Mathf::Clamp01(elapsedTime / flightTime) : 1.0f;
    engine::Vector3 position = _startPoint + (_target - _startPoint) * t;
    position.y += _animationCurve.Evaluate(t);
    transform().SetPosition(position);
    transform().Rotate(_rotationAxis, _rotationSpeed * dt, engine::Space::World);
    if (t >= 1.0f) Explode();
}

void GrenadeProjectile::Explode() {
    if (_exploded) return;
    _exploded = true;
    if (engine::ImpulseSource* shake = _impulseSource.get()) shake->GenerateImpulse();
    if (_audioClip)
        if (SoundManager* sound = SoundManager::Instance.get())
            sound->PlayClipAtPoint(_audioClip, _target, kExplosionVolume);
    if (engine::GameObject* model = _projectileModel.get()) model->SetActive(false);
    // The flight position at t = 1 still includes the curve's offset; this puts the grenade
    // exactly on the target, and DamageRoutine later reads this position as the centre of the
    // blast.
    transform().SetPosition(_target);
    StopUpdate();
    _lifeTime = FlightTime();

    _damageRoutine = std::make_shared<engine::CancellationTokenSource>();
    // Listed with the other disposables so that OnDisable also disposes the source behind the
    // waiting damage pass.
    _disposables.push_back(_damageRoutine);
    DamageRoutine(engine::Ref<GrenadeProjectile>(this), _damageRoutine->token());

    if (engine::ParticleSystem* blast = _particleSystem.get()) {
        const float range = Range();
        // The size is set before the object is switched on, so the blast does not start at its old
        // scale. A range of 4 gives a scale of 4 on all three axes.
        blast->transform().SetLocalScale({range, range, range});
        blast->gameObject().SetActive(true);
    }
    // The test for an empty function comes first, because calling an empty std::function throws.
    if (!_isLevelPlaying || _isLevelPlaying()) {
        if (_onCanGrenadeInput) _onCanGrenadeInput->Notify(true);
        if (_onCanInput) _onCanInput->Notify(true);
    }
    // A deferred destroy rather than a timer of ours: it holds even if the grenade is disabled first.
    engine::Destroy(&gameObject(), kDestroyAfterExplosion);
}

engine::Task<> GrenadeProjectile::DamageRoutine(engine::Ref<GrenadeProjectile> self, engine::CancellationToken token) {
    // After the next physics step, so the blast sees where everything stands this frame.
    co_await engine::NextFixedUpdate(token);
    // Looked up only after the wait, since the grenade may have gone in the meantime; the Ref then
    // yields null and no damage is dealt.
    GrenadeProjectile* grenade = self.get();
    if (!grenade) co_return;
    ExplodingBarrel::HitBodiesInRange(grenade->transform().position(), grenade->Range(), grenade->_layerMask,
                                      grenade->_damageContext);
}

void GrenadeProjectile::UpdateZoneDamage() {
    _lifeTime -= engine::Engine::Current().time().deltaTime();
    if (_lifeTime <= 0.0f) engine::Destroy(&gameObject());
}

void GrenadeProjectile::StopUpdate() {
    if (_updateDisposable) _updateDisposable->Dispose();
    // Clearing the handle makes a repeated call harmless, which matters because nearly every phase
    // change goes through here.
    _updateDisposable = nullptr;
}

void GrenadeProjectile::OnDisable() {
    StopUpdate();
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (auto& d : disposables)
        if (d) d->Dispose();
}

void GrenadeProjectile::OnDestroy() {
    // Runs the same cleanup again in case the object was not disabled first; after an earlier
    // OnDisable both the handle and the list are already empty.
    OnDisable();
    BaseMonobehaviour::OnDestroy();
}
