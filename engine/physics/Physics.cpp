/*
 * Forwards the public physics calls to the detail::PhysicsWorld owned by one Physics object. The
 * static calls look up the current engine's world on each call, so they need a current engine,
 * while Step and the Add and Remove members work on the object they are called on. A collider or
 * body remembers the Physics it joined in its world_ field, and that field decides whether an Add
 * or Remove has any effect. Query overloads end in one world call per kind of query, with the
 * layer mask and trigger choice packed into a QueryFilter.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {
namespace {
// Guards each use of a layer as an array index or shift count in this code; a shift by 32 or by a
// negative count would be undefined.
bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }
}  // namespace

// The two engine names go in first, so a caller's entry can repeat them but not replace them: {0,
// "Default"} passes silently if Layers::Default is 0, while "Default" on another layer is refused
// as taken. The range test has to lead, because the later tests index layerNames_. The empty test
// precedes the name search, which would otherwise match the first unnamed layer.
Physics::Physics(const std::vector<LayerName>& layers) : world_(std::make_unique<detail::PhysicsWorld>()) {
    layerNames_[Layers::Default] = kDefaultLayerName;
    layerNames_[Layers::IgnoreRaycast] = kIgnoreRaycastLayerName;
    for (const LayerName& entry : layers) {
        if (!ValidLayer(entry.layer)) {
            Log::Error("[Physics] layer {} is out of 0..31; the name \"{}\" is not used", entry.layer, entry.name);
        } else if (entry.name.empty()) {
            Log::Error("[Physics] layer {} is given an empty name; it stays unnamed", entry.layer);
        } else if (layerNames_[entry.layer] == entry.name) {
            // Named twice the same way: nothing to refuse.
        } else if (!layerNames_[entry.layer].empty()) {
            Log::Error("[Physics] layer {} is already named \"{}\"; \"{}\" is not used", entry.layer,
                       layerNames_[entry.layer], entry.name);
        } else if (auto taken = std::find(layerNames_.begin(), layerNames_.end(), entry.name); taken != layerNames_.end()) {
            Log::Error("[Physics] the name \"{}\" is already layer {}; layer {} stays unnamed", entry.name,
                       taken - layerNames_.begin(), entry.layer);
        } else {
            layerNames_[entry.layer] = entry.name;
        }
    }
}
// Defined here, where PhysicsWorld is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
Physics::~Physics() = default;

Physics& Physics::Current() { return Engine::Current().physics(); }

int Physics::colliderCount() const { return static_cast<int>(world_->colliderCount()); }

// The view points into this object's own string, so it must not outlive the Physics.
std::string_view Physics::layerName(int layer) const {
    return ValidLayer(layer) ? std::string_view(layerNames_[layer]) : std::string_view();
}

// A collider that already has a world, this one or another, is left where it is; it has to be
// removed before it can join a different one.
void Physics::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    world_->Add(c);
}

// Removing twice, or from a Physics the collider is not in, does nothing, so callers need not
// track membership themselves.
void Physics::Remove(Collider& c) {
    if (c.world_ != this) return;
    world_->Remove(c);
    c.world_ = nullptr;
}

void Physics::Add(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    world_->Add(b);
}

void Physics::Remove(Rigidbody& b) {
    if (b.world_ != this) return;
    world_->Remove(b);
    b.world_ = nullptr;
}

void Physics::Step(float dt) {
    // Counted before the step runs, so callbacks raised inside the first step already read
    // stepCount() as 1.
    ++stepCount_;
    world_->Step(dt);
}

namespace {
// UseGlobal reads the world's flag at the time of the call; otherwise Collide gives true and
// Ignore gives false.
detail::PhysicsWorld::QueryFilter Filter(detail::PhysicsWorld& w, int layerMask, QueryTriggerInteraction q) {
    const bool triggers = q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers
                                                                  : q == QueryTriggerInteraction::Collide;
    return {layerMask, triggers};
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    return w.Raycast(origin, direction, maxDistance, Filter(w, layerMask, triggers), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    // The null hit tells the world that a yes or no is enough, so its walk can stop at the first
    // hit instead of looking for the closest.
    return w.Raycast(origin, direction, maxDistance, Filter(w, layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    return w.RaycastAll(origin, direction, maxDistance, Filter(w, layerMask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    return w.SphereCast(origin, radius, direction, maxDistance, Filter(w, layerMask, triggers), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    std::vector<Collider*> out;
    w.OverlapSphere(center, radius, Filter(w, layerMask, triggers), &out);
    return out;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    auto& w = Current().world();
    // Same test as OverlapSphere, but with no list to fill one match settles the answer.
    return w.OverlapSphere(center, radius, Filter(w, layerMask, triggers), nullptr);
}

Vector3 Physics::gravity() { return Current().world().gravity; }
void Physics::SetGravity(const Vector3& g) { Current().world().gravity = g; }
bool Physics::queriesHitTriggers() { return Current().world().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { Current().world().queriesHitTriggers = value; }

// Both rows are written because pair finding reads just the row of one side. Ignoring layers 3 and
// 5 clears bit 5 in row 3 and bit 3 in row 5; passing the same layer twice makes it ignore itself.
// The change takes hold at the next step, where a pair that was already touching ends with an
// Exit.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layers are 0..31, got {} and {}", layer1, layer2);
        return;
    }
    auto& m = Current().world().layerCollides;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (Current().world().layerCollides[layer1] & (1u << layer2)) == 0;
}

// The false leaves the search for each collider's owning body to the next step.
void Physics::SyncTransforms() { Current().world().SyncAll(false); }

}  // namespace engine
