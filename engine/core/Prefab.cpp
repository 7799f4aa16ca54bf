/*
 * Builds objects from prefabs and routes destroy requests to the engine that owns the target. Both
 * Instantiate overloads go through Build, which holds back waking until the builder has run and
 * the root is placed. Destroy either marks its target at once or hands the engine a delay, while
 * DestroyImmediate calls DestroyNow only outside a frame.
 */
#include "engine/core/Prefab.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Wakes what the builder made even when the builder throws.
struct AwakeSuspension {
    Engine& engine;
    explicit AwakeSuspension(Engine& e) : engine(e) { engine.SuspendAwake(); }
    ~AwakeSuspension() { engine.ResumeAwake(); }
};

GameObject& Build(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    Engine& engine = Engine::Current();
    // Declared before the root is created and destroyed after the last placement step, so hooks
    // wake with the final position and rotation.
    AwakeSuspension suspension(engine);
    GameObject& root = GameObject::Create(prefab.name + "(Clone)", parent);
    if (prefab.build) prefab.build(root);
    // Applied after the builder, so a given position or rotation replaces what it set on the root;
    // null keeps it.
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    return root;
}
}  // namespace

GameObject& Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

namespace {
// A delay that is not a number never comes due: the target stays, and the caller hears why.
bool UsableDelay(float delaySeconds, const std::string& name) {
    if (!std::isnan(delaySeconds)) return true;
    Log::Error("Destroy of {0} was given a delay that is not a number; it is not destroyed", name);
    return false;
}
}  // namespace

void Destroy(GameObject* object, float delaySeconds) {
    // Null is tested first because the later checks dereference the target.
    if (!object || object->IsDestroyed() || !UsableDelay(delaySeconds, object->name())) return;
    Engine& engine = object->engine();
    // Zero and negative delays mark now; 0.5 goes to DestroyAfter.
    if (delaySeconds <= 0.0f) {
        engine.MarkForDestroy(*object);
        return;
    }
    engine.DestroyAfter(*object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component || component->IsDestroyed() || !UsableDelay(delaySeconds, component->name())) return;
    Engine& engine = component->gameObject().engine();
    if (delaySeconds <= 0.0f) {
        engine.MarkForDestroy(*component);
        return;
    }
    engine.DestroyAfter(*component, delaySeconds);
}

void DestroyImmediate(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Engine& engine = object->engine();
    // During a frame the object is only marked, so code still running can read it.
    if (engine.inFrame()) {
        engine.MarkForDestroy(*object);
        return;
    }
    engine.DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject& object) { object.engine().scenes().DontDestroyOnLoad(object); }

}  // namespace engine
