/*
 * Owns a scene's objects in one vector in which each object remembers its slot in sceneIndex_, so
 * removal needs no search. Remove only empties the slot and counts it in gaps_; CloseGaps later
 * compacts the vector and renumbers what is left. Walks over the objects go through objects(),
 * which compacts first and so yields no empty slot.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // A child lives in its parent's scene, so a parent elsewhere hands the creation to that scene.
    if (parent && &parent->gameObject().scene() != this)
        return parent->gameObject().scene().CreateGameObject(std::move(name), parent);
    auto object = std::make_shared<GameObject>(GameObject::Token{}, engine_, *this, std::move(name));
    GameObject& go = *object;
    go.hookKey_ = engine_.hookLists().NextObjectKey(persistent_);
    Append(std::move(object));
    if (parent) go.transform().SetParent(parent, false);
    if (engine_.awakeSuspended()) {
        engine_.QueueBirth(go);
    } else {
        go.born_ = true;
    }
    return go;
}

const std::vector<std::shared_ptr<GameObject>>& Scene::objects() const {
    // Compacting shifts the elements, so a caller that removes objects while looping must loop
    // over a copy.
    CloseGaps();
    return objects_;
}

void Scene::Append(std::shared_ptr<GameObject> object) {
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

void Scene::CloseGaps() const {
    if (gaps_ == 0) return;
    std::erase(objects_, nullptr);
    // Remove trusts these indices: with slots A, empty, C, the index of C must drop from 2 to 1.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
    gaps_ = 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects())
        if (!o->IsDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : objects())
        if (!o->IsDestroyed() && o->name() == name) return o.get();
    return nullptr;
}

void Scene::MoveHierarchyTo(GameObject& root, Scene& target) {
    if (&target == this) return;
    std::vector<GameObject*> moving;
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // A descendant held by another scene stays there, but its own children are still visited.
        if (&t->gameObject().scene() == this) moving.push_back(&t->gameObject());
        for (Transform* c : t->children_) stack.push_back(c);
    }
    // In this scene's order, appended after the target's objects.
    std::sort(moving.begin(), moving.end(),
              [](const GameObject* a, const GameObject* b) { return a->sceneIndex_ < b->sceneIndex_; });
    for (GameObject* go : moving) {
        std::shared_ptr<GameObject> owned = Remove(*go);
        if (!owned) continue;
        go->scene_ = &target;
        target.Append(std::move(owned));
        engine_.hookLists().Rekey(*go, engine_.hookLists().NextObjectKey(target.persistent_));
    }
}

std::shared_ptr<GameObject> Scene::Remove(GameObject& object) {
    const std::size_t index = object.sceneIndex_;
    // An object this scene does not hold fails the pointer check and gives null.
    if (index >= objects_.size() || objects_[index].get() != &object) return nullptr;
    auto owned = std::move(objects_[index]);
    objects_[index] = nullptr;
    ++gaps_;
    // Closing the gaps once half the slots are empty keeps the cost per removal constant.
    if (gaps_ * 2 > objects_.size()) CloseGaps();
    return owned;
}

void Scene::StopWalking() {
    walked_ = false;
    for (auto& o : objects()) engine_.hookLists().Refresh(*o);
}

}  // namespace engine
