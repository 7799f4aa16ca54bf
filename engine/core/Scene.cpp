#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    if (parent && &parent->gameObject().scene() != this)
        return parent->gameObject().scene().CreateGameObject(std::move(name), parent);
    auto object = std::make_shared<GameObject>(GameObject::Token{}, engine_, *this, std::move(name));
    GameObject& go = *object;
    objects_.push_back(std::move(object));
    if (parent) go.transform().SetParent(parent, false);
    if (engine_.awakeSuspended()) {
        engine_.QueueBirth(go);
    } else {
        go.born_ = true;
    }
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

void Scene::MoveHierarchyTo(GameObject& root, Scene& target) {
    if (&target == this) return;
    std::unordered_set<const GameObject*> moving;
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        moving.insert(&t->gameObject());
        for (Transform* c : t->children_) stack.push_back(c);
    }
    auto split = std::stable_partition(objects_.begin(), objects_.end(),
                                       [&](const auto& o) { return !moving.count(o.get()); });
    for (auto it = split; it != objects_.end(); ++it) {
        (*it)->scene_ = &target;
        target.objects_.push_back(std::move(*it));
    }
    objects_.erase(split, objects_.end());
}

std::shared_ptr<GameObject> Scene::Remove(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace engine
