/*
 * Lends out pooled effects for a limited time, with one pool per type. AddEntry builds a type's
 * pool, container and prewarmed copies, and must run before Spawn can serve that type. Spawn takes
 * an effect, places it and arms a scheduler timer; when that fires, OnReleaseDue puts the effect
 * back. A record in _releases ties timer and effect together by serial number. The records point
 * into the entries, so the timers are cancelled before the pools go.
 */
#include "game/pool/ParticlePoolSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/enums/EnumNames.h"
#include "game/pool/IPoolableEffect.h"

ParticlePoolSystem::ParticlePoolSystem(engine::Transform* rootParent) : _rootParent(rootParent) {}

// The release timers call back into this object: none may outlive it, disposed or not.
ParticlePoolSystem::~ParticlePoolSystem() { CancelReleases(); }

void ParticlePoolSystem::AddEntry(ParticleType type, const engine::Prefab* prefab, int prewarmCount,
                                  int defaultCapacity, int maxSize) {
    if (!prefab || !prefab->build) {
        engine::Log::Error("[ParticlePoolSystem] Prefab is null for type: {0}", EnumName(type));
        return;
    }
    if (Find(type)) {
        engine::Log::Warning("[ParticlePoolSystem] Duplicate type: {0}. Skipped.", EnumName(type));
        return;
    }
    engine::GameObject& container = engine::GameObject::Create(fmt::format("[ParticlePool-{0}]", EnumName(type)));
    container.transform().SetParent(_rootParent.get(), false);

    auto entry = std::make_shared<TransformPoolEntry>();
    entry->Type = type;
    // Copied, so the caller's prefab need not outlive this call.
    entry->Prefab = *prefab;
    entry->Container = engine::Ref<engine::Transform>(&container.transform());
    TransformPoolEntry* raw = entry.get();
    // The factory captures a plain pointer because the entry owns the pool: a shared pointer would
    // keep the entry alive for ever. The entry is on the heap, so its address holds when _entries
    // grows.
    entry->Pool = std::make_unique<TransformPool>(
        [raw] { return CreateTransform(raw->Prefab, raw->Container.get(), raw->Type); }, &ParticlePoolSystem::OnGet,
        &ParticlePoolSystem::OnRelease, &ParticlePoolSystem::OnDestroyEffect, true, defaultCapacity, maxSize);

    std::vector<engine::Ref<engine::Transform>> taken;
    // All are taken before any goes back. Releasing each at once would offer the same effect
    // again, so a count of 3 would build one instead of three.
    for (int i = 0; i < prewarmCount; ++i)
        if (auto effect = entry->Pool->Get()) taken.push_back(effect);
    for (auto& effect : taken) entry->Pool->Release(effect);

    _entries.push_back(std::move(entry));
}

engine::Transform* ParticlePoolSystem::Spawn(ParticleType type, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, float releaseDelaySeconds,
                                             engine::Transform* parent) {
    // Gone with its level: the last kill of a level can end it before that kill's effect spawns.
    if (isDisposed()) return nullptr;
    TransformPoolEntry* entry = Find(type);
    if (!entry) {
        engine::Log::Warning("[ParticlePoolSystem] No pool found for type: {0}", EnumName(type));
        return nullptr;
    }
    // OnGet runs inside Get, so hooks have been called and particles started before the parent and
    // pose are set below. The reference is empty if the pooled object was destroyed meanwhile;
    // then no timer is armed.
    engine::Ref<engine::Transform> effect = entry->Pool->Get();
    engine::Transform* t = effect.get();
    if (!t) return nullptr;
    // Parent first: the pose that follows is in world space, and changing the parent afterwards
    // with false would shift it.
    t->SetParent(parent ? parent : entry->Container.get(), false);
    t->SetPositionAndRotation(position, rotation);

    engine::FrameScheduler& scheduler = engine::Engine::Current().scheduler();
    if (_scheduler != &scheduler) {
        CancelReleases();  // a scheduler of an engine gone or replaced
        _scheduler = &scheduler;
        _schedulerAlive = scheduler.Liveness();
    }
    // The timer carries a serial, not an index, because erasing other records shifts this one's
    // place in _releases.
    const uint64_t serial = _nextSerial++;
    const auto timer =
        scheduler.Schedule(releaseDelaySeconds, engine::Clock::Scaled, &ParticlePoolSystem::OnReleaseDue, this, serial);
    _releases.push_back(PendingRelease{serial, timer, entry, effect});
    return t;
}

void ParticlePoolSystem::OnReleaseDue(void* self, uint64_t serial) {
    auto& pools = *static_cast<ParticlePoolSystem*>(self);
    // Serials grow with every spawn, so the list stays sorted by them.
    auto it = std::lower_bound(pools._releases.begin(), pools._releases.end(), serial,
                               [](const PendingRelease& r, uint64_t s) { return r.serial < s; });
    // With serials 4, 7 and 9 pending, 7 finds the middle record; a serial no longer listed lands
    // on a neighbour or the end and is ignored.
    if (it == pools._releases.end() || it->serial != serial) return;
    TransformPoolEntry* entry = it->entry;
    // Copied out because the erase destroys the record. The erase comes before Release, whose
    // hooks may spawn and so grow _releases.
    const engine::Ref<engine::Transform> effect = it->effect;
    pools._releases.erase(it);
    entry->Pool->Release(effect);
}

void ParticlePoolSystem::CancelReleases() {
    // The weak pointer tells whether the scheduler still exists; a dead one is not touched.
    // Effects still out are not returned to their pools here.
    if (_scheduler && !_schedulerAlive.expired())
        for (const PendingRelease& r : _releases) _scheduler->Cancel(r.timer);
    _releases.clear();
}

// The effect goes to the pool of the given type with no check here that it came from there, so
// pass the type it was spawned with.
void ParticlePoolSystem::ManualRelease(ParticleType type, engine::Transform* effect) {
    TransformPoolEntry* entry = Find(type);
    if (!entry) {
        engine::Log::Error("[ParticlePoolSystem] No pool found for type: {0}", EnumName(type));
        return;
    }
    entry->Pool->Release(engine::Ref<engine::Transform>(effect));
}

const ParticlePoolSystem::TransformPoolEntry* ParticlePoolSystem::FindEntry(ParticleType type) const {
    for (const auto& e : _entries)
        if (e->Type == type) return e.get();
    return nullptr;
}

ParticlePoolSystem::TransformPoolEntry* ParticlePoolSystem::Find(ParticleType type) {
    return const_cast<TransformPoolEntry*>(FindEntry(type));
}

engine::Ref<engine::Transform> ParticlePoolSystem::CreateTransform(const engine::Prefab& prefab,
                                                                   engine::Transform* container, ParticleType type) {
    engine::GameObject& go = engine::Instantiate(prefab, container);
    go.SetName(fmt::format("[PooledTransform-{0}]", EnumName(type)));
    // Left inactive, the state OnRelease also leaves, so OnGet starts new and reused effects
    // alike.
    go.SetActive(false);
    return engine::Ref<engine::Transform>(&go.transform());
}

void ParticlePoolSystem::OnGet(const engine::Ref<engine::Transform>& effect) {
    engine::Transform* t = effect.get();
    if (!t) return;
    engine::GameObject& go = t->gameObject();
    go.SetActive(true);
    for (IPoolableEffect* hook : go.GetComponentsInChildren<IPoolableEffect>(true)) hook->OnSpawnedFromPool();
    for (engine::ParticleSystem* ps : go.GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Play(false);
}

// Hooks run while the effect is still active. Clearing the particles keeps old ones out of the
// next spawn. The effect stays under its last parent until Spawn sets a new one.
void ParticlePoolSystem::OnRelease(const engine::Ref<engine::Transform>& effect) {
    engine::Transform* t = effect.get();
    if (!t) return;
    engine::GameObject& go = t->gameObject();
    for (IPoolableEffect* hook : go.GetComponentsInChildren<IPoolableEffect>(true)) hook->OnReleasedToPool();
    for (engine::ParticleSystem* ps : go.GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    go.SetActive(false);
}

void ParticlePoolSystem::OnDestroyEffect(const engine::Ref<engine::Transform>& effect) {
    if (engine::Transform* t = effect.get(); t && engine::Exists(&t->gameObject())) engine::Destroy(t->gameObject());
}

void ParticlePoolSystem::OnDispose() {
    CancelReleases();
    // The list is emptied before the pools are disposed, so a lookup made during the teardown
    // finds no entry.
    auto entries = std::move(_entries);
    _entries.clear();
    for (auto& entry : entries) {
        entry->Pool->Dispose();
        if (auto* container = entry->Container.get()) engine::Destroy(container->gameObject());
    }
}
