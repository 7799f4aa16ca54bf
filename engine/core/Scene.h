#pragma once
// A scene owns its objects, in creation order (children included).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // First live object of that name, at any depth.
    GameObject* Find(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    // Moves the object and its descendants into `target`, keeping their order.
    void MoveHierarchyTo(GameObject& root, Scene& target);
    std::shared_ptr<GameObject> Remove(GameObject& object);

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    bool loaded_ = true;
    std::vector<std::shared_ptr<GameObject>> objects_;
};

}  // namespace engine
