// Costs of the physics queries the shooting code makes, among a level's worth of targets: units
// are a root with a hit box child, as the views are built.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameSetup.h"

namespace {
using namespace engine;

constexpr int kShotMask = -3589;

// A unit root at `at` with its hit box child: a box (cover) for even i, a capsule (unit) for odd.
Transform& AddUnit(int i, const Vector3& at) {
    auto& root = GameObject::Create("unit");
    root.transform().SetPosition(at);
    auto& child = GameObject::Create("hitbox", &root.transform());
    child.transform().SetLocalPosition({0, 0.5f, 0});
    if (i % 2 == 0) {
        child.AddComponent<BoxCollider>().SetSize({1.5f, 1, 0.5f});
    } else {
        child.SetLayer(7);
        auto& c = child.AddComponent<CapsuleCollider>();
        c.SetRadius(0.4f);
        c.SetHeight(1.8f);
    }
    return root.transform();
}

// 50 targets on a ring 20 units out: boxes (cover) and capsules (units) alternating, each a child
// of its own root, plus a floor.
struct Level {
    std::vector<Transform*> roots;

    explicit Level(int count = 50) {
        GameObject::Create("floor").AddComponent<BoxCollider>().SetSize({100, 1, 100});
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            roots.push_back(&AddUnit(i, {20 * std::cos(a), 1, 20 * std::sin(a)}));
        }
    }
};

void BM_MaskedRayAmong50(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Level level;
    const Vector3 origin{0, 1.5f, 0};
    int i = 0, hits = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        const Vector3 target = level.roots[static_cast<std::size_t>(i++ % 50)]->position() + Vector3{0, 0.5f, 0};
        RaycastHit hit;
        hits += Physics::Raycast(origin, target - origin, hit, 500.0f, kShotMask);
        benchmark::DoNotOptimize(hit);
    }
    allocs.Report();  // before the counters below: adding them allocates
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MaskedRayAmong50);

// The same ray when every target moved since the last query (a frame of walking units).
void BM_MaskedRayAmong50AllMoved(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Level level;
    const Vector3 origin{0, 1.5f, 0};
    int i = 0;
    float t = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        t += 0.001f;
        for (Transform* r : level.roots) r->SetPosition(r->position() + Vector3{0, 0, std::sin(t) * 0.001f});
        const Vector3 target = level.roots[static_cast<std::size_t>(i++ % 50)]->position() + Vector3{0, 0.5f, 0};
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(origin, target - origin, hit, 500.0f, kShotMask));
    }
}
BENCHMARK(BM_MaskedRayAmong50AllMoved);

// What every query pays first: comparing each collider's world pose with the synced one.
void BM_SyncUnmoved50(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Level level;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) Physics::SyncTransforms();
}
BENCHMARK(BM_SyncUnmoved50);

void BM_OverlapSphereAmong50(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Level level;
    int i = 0;
    std::size_t found = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        const Vector3 center = level.roots[static_cast<std::size_t>(i++ % 50)]->position();
        auto colliders = Physics::OverlapSphere(center, 5.0f, LayerMask::GetMask("Enemy"));
        found += colliders.size();
        benchmark::DoNotOptimize(colliders);
    }
    allocs.Report();  // before the counters below: adding them allocates
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereAmong50);

// One physics step with the player's body and three pickup triggers among the 50 targets.
void BM_StepWithPlayerAmong50(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Level level;
    auto& player = GameObject::Create("player");
    player.SetLayer(10);
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    player.AddComponent<CapsuleCollider>().SetHeight(1.8f);
    for (int k = 0; k < 3; ++k) {
        auto& pickup = GameObject::Create("pickup");
        pickup.transform().SetPosition({0.5f * static_cast<float>(k), 0.5f, 0});
        auto& s = pickup.AddComponent<SphereCollider>();
        s.SetIsTrigger(true);
    }
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) engine.physics().Step(0.02f);
}
BENCHMARK(BM_StepWithPlayerAmong50);

// A field of `count` units on a square grid 3 apart (a root with a hit box child each, cover boxes and
// unit capsules alternating), over a floor: rays, steps and syncs as the count grows.
struct Field {
    std::vector<Transform*> roots;
    int side = 1;

    explicit Field(int count) {
        while (side * side < count) ++side;
        const float extent = static_cast<float>(side) * 3.0f;
        GameObject::Create("floor").AddComponent<BoxCollider>().SetSize({extent + 10, 1, extent + 10});
        for (int i = 0; i < count; ++i) {
            roots.push_back(&AddUnit(i, Cell(i)));
        }
    }
    Vector3 Cell(int i) const {
        const float half = static_cast<float>(side) * 1.5f;
        return {static_cast<float>(i % side) * 3.0f - half, 1, static_cast<float>(i / side) * 3.0f - half};
    }
};

// A shot across the field from a unit towards another a few cells away, as in a fight.
void ShotAcross(benchmark::State& state, bool moveOne) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    Physics::SyncTransforms();
    const std::size_t n = field.roots.size(), ahead = static_cast<std::size_t>(5 + field.side * 3);
    std::size_t i = 0;
    int hits = 0;
    float t = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        const std::size_t from = (i * 7919) % n, to = (i * 7919 + ahead) % n;
        i = (i + 1) % n;
        if (moveOne) {
            t += 0.001f;
            Transform& r = *field.roots[from];
            r.SetPosition(field.Cell(static_cast<int>(from)) + Vector3{std::sin(t) * 0.1f, 0, 0});
            r.SetRotation(Quaternion::Euler(0, t, 0));
        }
        const Vector3 origin = field.roots[from]->position() + Vector3{0, 1.5f, 0};
        const Vector3 target = field.roots[to]->position() + Vector3{0, 0.5f, 0};
        RaycastHit hit;
        hits += Physics::Raycast(origin, target - origin, hit, 100.0f, kShotMask);
        benchmark::DoNotOptimize(hit);
    }
    allocs.Report();  // before the counters below: adding them allocates
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RayAmongColliders(benchmark::State& state) { ShotAcross(state, false); }
BENCHMARK(BM_RayAmongColliders)->Arg(50)->Arg(500)->Arg(5000);

void BM_RayAmongCollidersOneUnitMoved(benchmark::State& state) { ShotAcross(state, true); }
BENCHMARK(BM_RayAmongCollidersOneUnitMoved)->Arg(50)->Arg(500)->Arg(5000);

// The player's grounded check: a short sphere cast down onto the floor, among the field.
void BM_GroundCheckAmongColliders(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    Field field(static_cast<int>(state.range(0)));
    const Vector3 feet = field.Cell(0) + Vector3{1.5f, -0.5f, 1.5f};  // on the floor, between units
    int hits = 0;
    RaycastHit hit;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        hits += Physics::SphereCast(feet + Vector3{0, 1.0f, 0}, 0.5f, Vector3::down, hit, 0.7f, kShotMask);
        benchmark::DoNotOptimize(hit);
    }
    allocs.Report();  // before the counters below: adding them allocates
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GroundCheckAmongColliders)->Arg(50)->Arg(5000);

void SyncOrStep(benchmark::State& state, bool step, bool moveOne) {
    Log::SetConsoleEnabled(false);
    Engine engine(GameEngineOptions());
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    if (step) {
        auto& player = GameObject::Create("player");
        player.SetLayer(10);
        player.transform().SetPosition(field.Cell(0) + Vector3{1.2f, 0, 0});
        player.AddComponent<Rigidbody>().SetIsKinematic(true);
        player.AddComponent<CapsuleCollider>().SetHeight(1.8f);
    }
    engine.physics().Step(0.02f);
    std::size_t i = 0;
    bench::AllocationsPerIteration allocs(state);
    for (auto _ : state) {
        if (moveOne) {
            const std::size_t k = i++ % field.roots.size();
            field.roots[k]->SetPosition(field.Cell(static_cast<int>(k)) + Vector3{0, 0, (i & 1) ? 0.01f : 0.0f});
        }
        if (step) engine.physics().Step(0.02f);
        else Physics::SyncTransforms();
    }
}

void BM_SyncAmongColliders(benchmark::State& state) { SyncOrStep(state, false, false); }
BENCHMARK(BM_SyncAmongColliders)->Arg(50)->Arg(500)->Arg(5000);
void BM_SyncAmongCollidersOneUnitMoved(benchmark::State& state) { SyncOrStep(state, false, true); }
BENCHMARK(BM_SyncAmongCollidersOneUnitMoved)->Arg(50)->Arg(500)->Arg(5000);
void BM_StepAmongColliders(benchmark::State& state) { SyncOrStep(state, true, false); }
BENCHMARK(BM_StepAmongColliders)->Arg(50)->Arg(500)->Arg(5000);
void BM_StepAmongCollidersOneUnitMoved(benchmark::State& state) { SyncOrStep(state, true, true); }
BENCHMARK(BM_StepAmongCollidersOneUnitMoved)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
