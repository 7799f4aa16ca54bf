#include "engine/core/GameObject.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    Scene& scene = parent ? parent->gameObject().scene() : engine.scenes().GetActiveScene();
    return scene.CreateGameObject(std::move(name), parent);
}

GameObject::GameObject(Token, Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {
    ++engine.liveGameObjects_;
    auto transform = std::make_shared<Transform>();
    transform->gameObject_ = this;
    transform->isTransform_ = true;
    transform->awoken_ = true;
    transform->hooks_ = 0;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // The engine's destruction unlists every component; one freed any other way is dropped here, so
    // that no hook list keeps a freed component.
    for (auto& c : components_)
        if (c->listed_) engine_->hookLists().Forget(*c);
    --engine_->liveGameObjects_;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    component->hookSeq_ = nextComponentSeq_++;
    components_.push_back(std::move(component));
    if (born_ && activeInHierarchy_ && !IsDestroyed()) WakeComponents();
}

void GameObject::WakeComponents() {
    // By index: a hook may add components, which wake on their own as they are attached.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy_ || IsDestroyed()) return;
        Component& c = *components_[i];
        if (c.isTransform_ || c.IsDestroyed()) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            Guarded("Awake", [&] { c.Awake(); });
        }
        if (c.enabled_ && !c.enabledState_ && activeInHierarchy_ && !c.IsDestroyed()) {
            c.enabledState_ = true;
            Guarded("OnEnable", [&] { c.OnEnable(); });
            if (!c.started_) engine_->QueueStart(c);
        }
    }
}

void GameObject::DisableComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabledState_) {
            c.enabledState_ = false;
            Guarded("OnDisable", [&] { c.OnDisable(); });
        }
    }
}

void GameObject::SetLayer(int layer) {
    layer_ = layer;
    transform_->LayerChanged();  // its colliders answer queries on the new layer
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->hookLists().Refresh(*this);
    if (born_ && !IsDestroyed()) {
        if (now) WakeComponents();
        else DisableComponents();
    }
    // A hook above may have re-parented or deactivated things; walk a copy. The copies are kept, one
    // per level of nesting (the recursion, and hooks that switch other objects), so a steady frame
    // that switches pooled objects does not allocate.
    if (transform_->children_.empty()) return;
    static std::vector<std::vector<Transform*>> copies;
    static std::size_t depth = 0;
    const std::size_t mine = depth++;
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    if (copies.size() <= mine) copies.resize(mine + 1);
    copies[mine].assign(transform_->children_.begin(), transform_->children_.end());
    // By index, re-reading the slot: a nested walk may grow `copies` and move the vectors.
    for (std::size_t i = 0; i < copies[mine].size(); ++i) copies[mine][i]->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
