#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>(engine, -1, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(engine, -1, "Untitled")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    registry_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index {0} couldn't be loaded because it is not registered", buildIndex);
        return false;
    }
    pending_ = buildIndex;
    return true;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) Log::Warning("DontDestroyOnLoad only works for root objects; {0} is kept with its root", object.name());
    root.scene().MoveHierarchyTo(root, *persistent_);
}

namespace {
void DestroySceneObjects(Engine& engine, Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) engine.DestroyNow(*root);
}
}  // namespace

void SceneManager::CompletePendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();
    const Entry& entry = registry_.at(index);

    DestroySceneObjects(engine_, *active_);
    active_->loaded_ = false;
    engine_.DeferRelease(std::shared_ptr<Scene>(active_.release()));

    active_ = std::make_unique<Scene>(engine_, index, entry.name);
    engine_.SuspendAwake();
    Guarded("a scene builder", [&] {
        if (entry.builder) entry.builder(*active_);
    });
    engine_.ResumeAwake();
    sceneLoaded.InvokeGuarded("a scene-loaded callback", *active_);
}

void SceneManager::DestroyAll() {
    pending_.reset();
    DestroySceneObjects(engine_, *active_);
    DestroySceneObjects(engine_, *persistent_);
}

}  // namespace engine
