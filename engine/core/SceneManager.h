#pragma once
// Scenes by build index. A load replaces the active scene at the end of the frame; objects marked
// persistent live in a scene of their own that no load replaces.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class Engine;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return registry_.count(buildIndex) != 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }

    Scene& GetActiveScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Single mode: the active scene is destroyed and the new one built at the end of this frame.
    // An unknown index is logged and ignored. A later request in the same frame wins.
    bool LoadScene(int buildIndex);
    bool isLoading() const { return pending_.has_value(); }

    void DontDestroyOnLoad(GameObject& object);

    // Raised after a load has built its scene, with the new scene.
    Delegate<Scene&> sceneLoaded;

    // Loop side.
    void CompletePendingLoad();
    void DestroyAll();  // at shutdown: every scene, persistent objects included

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };

    Engine& engine_;
    std::map<int, Entry> registry_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
};

}  // namespace engine
