/*
 * Reuses shot effects instead of building one for each shot. Both Spawn calls go through Take,
 * which picks a resting copy or builds one and records it in _live with its end time. ReleaseDue
 * runs on every update and moves expired copies from _live to the resting list of their Kind,
 * where Take finds them again. Copies are moved, not duplicated, between the two lists, so each is
 * either live or resting.
 */
#include "game/pool/ShotEffectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/pool/IPoolableEffect.h"

ShotEffectPool::ShotEffectPool(engine::Engine& engine) : _engine(engine) {
    AddDispose(_engine.scheduler().EveryUpdate().Subscribe([this](const int64_t&) { ReleaseDue(); }));
}

engine::GameObject* ShotEffectPool::Spawn(const engine::Prefab& prefab, const engine::Vector3& position,
                                          const engine::Quaternion& rotation, engine::Transform* parent,
                                          float lifetime) {
    engine::GameObject* go = Take(prefab, parent, lifetime);
    // Take has already applied the template's local pose; this replaces position and rotation in
    // world space, while the local scale stays the template's.
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

engine::GameObject* ShotEffectPool::Spawn(const engine::Prefab& prefab, engine::Transform* parent, float lifetime) {
    return Take(prefab, parent, lifetime);
}

std::size_t ShotEffectPool::RestingCount() const {
    std::size_t n = 0;
    for (const Kind& kind : _kinds) n += kind.resting.size();
    return n;
}

engine::GameObject* ShotEffectPool::Take(const engine::Prefab& prefab, engine::Transform* parent, float lifetime) {
    if (isDisposed() || !prefab.build) return nullptr;
    // Kept as an index because _kinds may reallocate when a template is added; a live copy refers
    // to its kind the same way.
    const std::size_t k = KindOf(prefab);
    Kind& kind = _kinds[k];
    Copy copy;
    while (!kind.resting.empty() && !copy.object) {
        copy = std::move(kind.resting.back());
        kind.resting.pop_back();
        // One destroyed while it rested (with its scene, say) is dropped.
        if (!copy.object) continue;
        engine::GameObject& go = *copy.object.get();
        go.SetName(kind.liveName);
    }
    if (!copy.object) copy = Build(kind);
    engine::GameObject* go = copy.object.get();
    if (!go) return nullptr;

    engine::Transform& t = go->transform();
    t.SetParent(parent, false);
    // An earlier use may have left another pose, so the one recorded by Build is restored.
    t.SetLocalPosition(kind.localPosition);
    t.SetLocalRotation(kind.localRotation);
    t.SetLocalScale(kind.localScale);
    go->SetActive(true);
    // The component reference guards the raw hook pointer: once the component is destroyed, the
    // hook must not be called.
    for (auto& [component, hook] : copy.hooks)
        if (component) hook->OnSpawnedFromPool();
    for (auto& ps : copy.particles)
        if (engine::ParticleSystem* p = ps.get()) p->Play(false);
    // The end is an absolute time: a copy taken at 12.0 with a lifetime of 0.5 is due at 12.5.
    _live.push_back(Live{std::move(copy), k, _engine.time().frameTimeExact() + lifetime});
    return go;
}

// Templates are told apart by name alone, so prefabs with the same name share one kind, built from
// the first. "Flash" gives the names "Flash(Clone)" and "[Pooled]Flash".
std::size_t ShotEffectPool::KindOf(const engine::Prefab& prefab) {
    for (std::size_t i = 0; i < _kinds.size(); ++i)
        if (_kinds[i].prefab.name == prefab.name) return i;
    Kind kind;
    kind.prefab = prefab;
    kind.liveName = prefab.name + "(Clone)";
    kind.restingName = "[Pooled]" + prefab.name;
    _kinds.push_back(std::move(kind));
    return _kinds.size() - 1;
}

ShotEffectPool::Copy ShotEffectPool::Build(Kind& kind) {
    engine::GameObject& go = engine::Instantiate(kind.prefab);
    engine::Transform& t = go.transform();
    kind.localPosition = t.localPosition();
    kind.localRotation = t.localRotation();
    kind.localScale = t.localScale();
    Copy copy;
    copy.object = engine::Ref<engine::GameObject>(&go);
    // A hook that is not a component is left out, as no reference could tell when it is gone.
    for (IPoolableEffect* hook : go.GetComponentsInChildren<IPoolableEffect>(true))
        if (auto* component = dynamic_cast<engine::Component*>(hook))
            copy.hooks.emplace_back(engine::Ref<engine::Component>(component), hook);
    for (engine::ParticleSystem* ps : go.GetComponentsInChildren<engine::ParticleSystem>(true))
        copy.particles.emplace_back(ps);
    return copy;
}

void ShotEffectPool::ReleaseDue() {
    if (_live.empty()) return;
    const double now = _engine.time().frameTimeExact() + engine::Time::kDueEpsilon;
    // Compacted in place, keeping spawn order. A release hook may spawn: that effect lands past `n`
    // and is kept.
    const std::size_t n = _live.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (_live[i].due <= now) {
            // Moved to a local first: a hook that spawns can reallocate _live, and a reference to
            // its element would dangle.
            Live due = std::move(_live[i]);
            Release(due);
        } else {
            if (kept != i) _live[kept] = std::move(_live[i]);
            ++kept;
        }
    }
    // With A, B and C live and B due, A and C fill slots 0 and 1; a D spawned by B's hook at slot
    // 3 moves to slot 2, and the tail is erased.
    for (std::size_t i = n; i < _live.size(); ++i) _live[kept++] = std::move(_live[i]);
    _live.erase(_live.begin() + static_cast<std::ptrdiff_t>(kept), _live.end());
}

void ShotEffectPool::Release(Live& live) {
    engine::GameObject* go = live.copy.object.get();
    if (!go) return;  // destroyed with what it was parented to
    Kind& kind = _kinds[live.kind];
    // With 32 already resting, the copy is destroyed at once and its release hooks are not called.
    if (kind.resting.size() >= kMaxRestingPerTemplate) {
        DestroyCopy(live.copy);
        return;
    }
    for (auto& [component, hook] : live.copy.hooks)
        if (component) hook->OnReleasedToPool();
    for (auto& ps : live.copy.particles)
        if (engine::ParticleSystem* p = ps.get())
            p->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    go->SetActive(false);
    // Detached so that it does not go away with its parent while it rests.
    go->transform().SetParent(nullptr, false);
    go->SetName(kind.restingName);
    kind.resting.push_back(std::move(live.copy));
}

void ShotEffectPool::DestroyCopy(const Copy& copy) {
    if (engine::GameObject* go = copy.object.get()) engine::Destroy(*go);
}

void ShotEffectPool::OnDispose() {
    // Both lists are moved out before their copies are destroyed, so the pool already counts none.
    // Release hooks are not run here.
    auto live = std::move(_live);
    _live.clear();
    for (const Live& l : live) DestroyCopy(l.copy);
    auto kinds = std::move(_kinds);
    _kinds.clear();
    for (const Kind& kind : kinds)
        for (const Copy& copy : kind.resting) DestroyCopy(copy);
}
