#pragma once
// A behaviour attached to a GameObject. The loop calls the hooks; every hook is optional.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"

namespace engine {

class Collider;
struct Collision;
class GameObject;
class Transform;

// The hooks the loop calls once per frame (FixedUpdate once per fixed step), each over its own list.
enum class FrameHook : uint8_t { FixedUpdate, Update, LateUpdate };
constexpr int kFrameHookCount = 3;
constexpr uint8_t FrameHookBit(FrameHook hook) { return static_cast<uint8_t>(1u << static_cast<unsigned>(hook)); }
constexpr uint8_t kAllFrameHooks = 0b111;

class Component : public Object {
public:
    // A component freed without passing through the engine's destruction still lets go of what it owns.
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    // Switching it calls OnEnable/OnDisable when the object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;  // defined in GameObject.h

    // A component owns what it starts. The handle is disposed when the engine frees the component
    // (destroyed on its own, with its object, its scene or the engine), whether or not it was ever
    // awoken, right after its OnDestroy; at once when that already happened. Hands the handle back,
    // so a member can be created and owned in one expression.
    template <class T>
    std::shared_ptr<T> DisposeOnDestroy(std::shared_ptr<T> handle) {
        static_assert(std::is_convertible_v<T*, IDisposable*>, "DisposeOnDestroy needs a disposable");
        Own(handle);
        return handle;
    }
    // Canceled at the same point; waits a component starts take it.
    CancellationToken destroyCancellationToken();

    // Hooks, in the order the loop first calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, run after each physics step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class HookLists;
    friend class Transform;

    // Disposes the owned handles newest first and cancels the token. Never throws: a failing handle
    // is logged and the rest still go.
    void ReleaseOwned() noexcept;
    void Own(DisposablePtr handle);

    // What the component owns, made on first use: most components own nothing, and the frame's
    // hook walk wants the fields above and below in one cache line.
    struct Owned {
        std::vector<DisposablePtr> handles;
        std::unique_ptr<CancellationTokenSource> cancellation;
    };

    GameObject* gameObject_ = nullptr;
    std::unique_ptr<Owned> owned_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool isTransform_ = false;   // transforms take no frame hooks
    bool released_ = false;      // ReleaseOwned ran: what is owned later goes at once
    // Frame hooks it overrides, as far as AddComponent could tell from its type (all when unknown).
    uint8_t hooks_ = kAllFrameHooks;
    uint8_t listed_ = 0;         // frame hooks whose list holds it
    uint32_t hookSeq_ = 0;       // its place among the object's components, for the hook lists' order
};

}  // namespace engine
