#pragma once
// One pool of effect objects per particle type. Effects are spawned at a hit and go back to their
// pool after a delay of scaled game time, so a paused game keeps them out. Failures are logged,
// never thrown; releasing an effect twice is refused by the pool (it throws).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/pool/ObjectPool.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseDisposable.h"
#include "game/presets/ParticleCollection.h"

class ParticlePoolSystem : public BaseDisposable {
public:
    using ParticleType = ParticleCollection::ParticleType;
    using TransformPool = engine::ObjectPool<engine::Ref<engine::Transform>>;

    struct TransformPoolEntry {
        ParticleType Type{};
        engine::Prefab Prefab;
        engine::Ref<engine::Transform> Container;
        std::unique_ptr<TransformPool> Pool;
    };

    // Containers go under `rootParent` (the scene root when none).
    explicit ParticlePoolSystem(engine::Transform* rootParent);
    ~ParticlePoolSystem() override;

    // A null template is logged and adds nothing, as does a second entry of a type.
    void AddEntry(ParticleType type, const engine::Prefab* prefab, int prewarmCount, int defaultCapacity, int maxSize);

    // The effect, placed and playing, under `parent` or its container; back in its pool
    // `releaseDelaySeconds` of scaled time later. Null when the type has no pool.
    engine::Transform* Spawn(ParticleType type, const engine::Vector3& position, const engine::Quaternion& rotation,
                             float releaseDelaySeconds, engine::Transform* parent = nullptr);

    void ManualRelease(ParticleType type, engine::Transform* effect);

    // For tests and debug views.
    const TransformPoolEntry* FindEntry(ParticleType type) const;
    std::size_t PendingTimerCount() const { return _releases.size(); }

protected:
    void OnDispose() override;

private:
    TransformPoolEntry* Find(ParticleType type);
    static engine::Ref<engine::Transform> CreateTransform(const engine::Prefab& prefab, engine::Transform* container,
                                                          ParticleType type);
    static void OnGet(const engine::Ref<engine::Transform>& effect);
    static void OnRelease(const engine::Ref<engine::Transform>& effect);
    static void OnDestroyEffect(const engine::Ref<engine::Transform>& effect);

    // A spawned effect waiting for its release timer; the timer's argument is the serial.
    struct PendingRelease {
        uint64_t serial;
        engine::FrameScheduler::TimerId timer;
        TransformPoolEntry* entry;
        engine::Ref<engine::Transform> effect;
    };
    static void OnReleaseDue(void* self, uint64_t serial);
    void CancelReleases();

    engine::Ref<engine::Transform> _rootParent;
    std::vector<std::shared_ptr<TransformPoolEntry>> _entries;
    // Kept, not re-made per spawn; the timers are cancelled with the pools, disposed or dropped.
    std::vector<PendingRelease> _releases;
    uint64_t _nextSerial = 0;
    engine::FrameScheduler* _scheduler = nullptr;
    std::weak_ptr<const int> _schedulerAlive;
};
