#pragma once
// Scenes by build index. A load replaces the active scene; objects marked persistent live in a scene
// of their own that no load replaces.
//
// Two ways to load, both in single mode:
//   LoadScene       the switch happens at the end of this frame (a later request in the same frame wins)
//   LoadSceneAsync  the switch happens at the end of a later frame, and only while the operation allows
//                   activation; requests queue and complete one per frame, in request order
// A switch destroys the old scene's objects (their destruction hooks run; what those hooks create in
// the old scene is destroyed as well, hooks and all), builds the new scene from
// its registered builder (the new objects wake once all are built), then raises sceneLoaded with the
// new scene. A direct load due in the same frame as an asynchronous one lands first.
//
// Start-up hooks run once, in registration order, at the first switch of the run, after the new scene
// has become the active one and before its builder: what a hook creates belongs to the first scene.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class Engine;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

// Single replaces the active scene; it is the only mode the game loads with.
enum class LoadSceneMode { Single };

// One asynchronous load. The scene manager advances it at the end of frames: progress reaches 0.9
// once the scene is ready, and stays there until activation is allowed; the switch then completes
// and progress becomes 1.
class AsyncOperation {
public:
    AsyncOperation(int buildIndex, LoadSceneMode mode) : buildIndex_(buildIndex), mode_(mode) {}

    // Read at the end of each frame; setting it back to true releases a held load.
    bool allowSceneActivation = true;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;

    int buildIndex_;
    LoadSceneMode mode_;
    bool done_ = false;
    float progress_ = 0.0f;
    int64_t startFrame_ = 0;  // activation waits for a frame after this one
};

// The scene-loaded notification. Handlers may take the load mode or leave it out.
class SceneLoadedEvent {
public:
    DisposablePtr Add(std::function<void(Scene&, LoadSceneMode)> fn) { return list_.Add(std::move(fn)); }
    DisposablePtr Add(std::function<void(Scene&)> fn) {
        return list_.Add([fn = std::move(fn)](Scene& scene, LoadSceneMode) { fn(scene); });
    }
    void Remove(const DisposablePtr& connection) { list_.Remove(connection); }
    std::size_t Count() const { return list_.Count(); }

private:
    friend class SceneManager;
    Delegate<Scene&, LoadSceneMode> list_;
};

class SceneManager {
public:
    // Rounds of teardown for objects that destruction hooks create in a scene being emptied.
    static constexpr int kTeardownRounds = 16;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return registry_.count(buildIndex) != 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }

    Scene& GetActiveScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // An unknown index is logged and ignored (false).
    bool LoadScene(int buildIndex);
    // An unknown index is logged and ignored: none is returned and nothing is queued.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    bool isLoading() const { return pending_.has_value() || !async_.empty(); }

    void DontDestroyOnLoad(GameObject& object);

    // A hook registered once the start-up has passed is logged and never runs.
    void RegisterStartupHook(std::string name, std::function<void()> hook);
    bool startupDone() const { return startupDone_; }

    // Raised after a switch has built its scene, with the new scene and the mode it was loaded in.
    SceneLoadedEvent sceneLoaded;

    // Loop side: the end-of-frame step that completes what is due.
    void CompletePendingLoad();
    void DestroyAll();  // at shutdown: every scene, persistent objects included

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    struct StartupHook {
        std::string name;
        std::function<void()> fn;
    };

    // Destroys the scenes' objects until none is left, at most kTeardownRounds times.
    void EmptyScenes(std::initializer_list<Scene*> scenes);
    void SwitchTo(int buildIndex, LoadSceneMode mode);
    void AdvanceAsync();
    void RunStartupHooks();

    Engine& engine_;
    std::map<int, Entry> registry_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
    std::deque<std::shared_ptr<AsyncOperation>> async_;
    std::vector<StartupHook> startupHooks_;
    bool startupDone_ = false;
};

}  // namespace engine
