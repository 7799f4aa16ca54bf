#pragma once
// A scene owns its objects, in creation order (children included).
#include <cstddef>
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
    const std::vector<std::shared_ptr<GameObject>>& objects() const;
    // The objects it holds, children included, until each is destroyed at the end of its frame.
    std::size_t objectCount() const { return objects_.size() - gaps_; }
    // First live object of that name, at any depth.
    GameObject* Find(const std::string& name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend class HookLists;

    // Moves the object and its descendants into `target`, keeping their order.
    void MoveHierarchyTo(GameObject& root, Scene& target);
    // In constant time: the slot is emptied and the gaps are closed later, all at once.
    std::shared_ptr<GameObject> Remove(GameObject& object);
    void Append(std::shared_ptr<GameObject> object);
    void CloseGaps() const;
    // Stops walking its objects' hooks: the scene is being dropped.
    void StopWalking();

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    bool loaded_ = true;
    bool persistent_ = false;  // the scene of the objects no load replaces: its hooks run first
    bool walked_ = true;       // the loop calls its objects' hooks
    // In order; an emptied slot (a removed object) until the gaps are closed.
    mutable std::vector<std::shared_ptr<GameObject>> objects_;
    mutable std::size_t gaps_ = 0;
};

}  // namespace engine
