#pragma once
// A named node of a scene: an active flag, a layer and tag, a transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Shape.h"

namespace engine {

class Engine;
class Scene;
class Transform;

// The frame hooks T overrides. A hook counts as not overridden only when its name in T plainly
// names Component's own; a hidden, overloaded or inaccessible name counts as overridden.
template <class T>
constexpr uint8_t OverriddenFrameHooks() {
    static_assert(std::is_base_of_v<Component, T>, "frame hooks belong to components");
    uint8_t hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        hooks |= FrameHookBit(FrameHook::FixedUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        hooks |= FrameHookBit(FrameHook::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        hooks |= FrameHookBit(FrameHook::LateUpdate);
    return hooks;
}

class GameObject final : public Object {
public:
    // A new empty object in the active scene of the current engine, under `parent` when given.
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    // Assigns in place: renaming a pooled object back and forth reuses the name's storage.
    void SetName(std::string_view name) { name_.assign(name); }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // What the window front end draws for this object; none for invisible ones.
    std::optional<Shape> shape;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // Known only here, from the static type: a component that overrides no hook costs the frame nothing.
        static_cast<Component&>(ref).hooks_ = OverriddenFrameHooks<T>();
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Calls `visit(T&)` for each live T in order, without building a list; a visit that returns
    // false stops the walk. For queries run every frame: the visit must not add or remove components.
    template <class T, class F>
    void ForEachComponent(F&& visit) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    if (!visit(*t)) return;
    }
    // Itself first, then descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Itself first, then up through the parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Engine side: construction through Scene only.
    struct Token {
        explicit Token() = default;
    };
    GameObject(Token, Engine& engine, Scene& scene, std::string name);

private:
    friend class Engine;
    friend class HookLists;
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::shared_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void WakeComponents();     // Awake and OnEnable of what has not had them yet
    void DisableComponents();  // OnDisable of what is enabled
    // Visits itself and descendants; the visitor returns false to stop.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const;

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool born_ = false;  // false while a prefab or scene builder is still assembling it
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    uint64_t hookKey_ = 0;            // its place in the hook lists' order (see HookLists)
    uint32_t nextComponentSeq_ = 1;   // the transform is 0
    std::size_t sceneIndex_ = 0;      // its slot in its scene's objects
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
    if (IsDestroyed()) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject().VisitHierarchy(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
