#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      persistent_(std::make_unique<Scene>(engine, -1, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(engine, -1, "Untitled")) {
    persistent_->persistent_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    registry_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

namespace {
void LogUnknown(int buildIndex) {
    Log::Error("Scene with build index {0} couldn't be loaded because it is not registered", buildIndex);
}
}  // namespace

bool SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        LogUnknown(buildIndex);
        return false;
    }
    pending_ = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!HasScene(buildIndex)) {
        LogUnknown(buildIndex);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>(buildIndex, mode);
    // The frame of the request, or the last finished one between frames: either way the switch
    // lands at the end of a frame that begins after this call.
    operation->startFrame_ = engine_.time().frameCount();
    async_.push_back(operation);
    return operation;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) Log::Warning("DontDestroyOnLoad only works for root objects; {0} is kept with its root", object.name());
    root.scene().MoveHierarchyTo(root, *persistent_);
}

void SceneManager::RegisterStartupHook(std::string name, std::function<void()> hook) {
    if (startupDone_) {
        Log::Warning("Start-up hook {0} was registered after the first scene load and will not run", name);
        return;
    }
    startupHooks_.push_back(StartupHook{std::move(name), std::move(hook)});
}

void SceneManager::RunStartupHooks() {
    if (startupDone_) return;
    startupDone_ = true;
    auto hooks = std::move(startupHooks_);
    startupHooks_.clear();
    for (auto& hook : hooks)
        if (hook.fn) Guarded(fmt::format("the start-up hook {}", hook.name), hook.fn);
}

void SceneManager::EmptyScenes(std::initializer_list<Scene*> scenes) {
    // A destruction hook may create objects in a scene being emptied; they are destroyed in the next
    // round, hooks and all. The cap stops a hook that creates on every destruction.
    for (int round = 0; round < kTeardownRounds; ++round) {
        bool any = false;
        for (Scene* scene : scenes) {
            if (scene->objects().empty()) continue;
            any = true;
            // What this round found; roots first (children go with them), then anything not under a
            // root of this scene (a child of another scene's object).
            std::vector<Ref<GameObject>> found;
            for (GameObject* root : scene->GetRootGameObjects()) found.emplace_back(root);
            for (const auto& object : scene->objects()) found.emplace_back(object.get());
            for (auto& ref : found)
                if (GameObject* go = ref.get()) engine_.DestroyNow(*go);
        }
        if (!any) return;
    }
    for (Scene* scene : scenes)
        if (!scene->objects().empty()) {
            Log::Error("Scene {0} still held {1} objects after {2} rounds of teardown; they are dropped without their destruction hooks",
                       scene->name(), scene->objects().size(), kTeardownRounds);
            scene->StopWalking();
        }
}

void SceneManager::SwitchTo(int buildIndex, LoadSceneMode mode) {
    // Copies: a builder may register scenes, which would replace the entry it is running from.
    const Entry entry = registry_.at(buildIndex);

    EmptyScenes({active_.get()});
    active_->loaded_ = false;
    active_->StopWalking();
    engine_.DeferRelease(std::shared_ptr<Scene>(active_.release()));

    active_ = std::make_unique<Scene>(engine_, buildIndex, entry.name);
    RunStartupHooks();
    engine_.SuspendAwake();
    Guarded("a scene builder", [&] {
        if (entry.builder) entry.builder(*active_);
    });
    engine_.ResumeAwake();
    sceneLoaded.list_.InvokeGuarded("a scene-loaded callback", *active_, mode);
}

void SceneManager::AdvanceAsync() {
    if (async_.empty()) return;
    const int64_t frame = engine_.time().frameCount();
    const std::shared_ptr<AsyncOperation> operation = async_.front();
    operation->progress_ = std::max(operation->progress_, 0.9f);
    if (!operation->allowSceneActivation || frame <= operation->startFrame_) return;

    async_.pop_front();
    // The next one starts loading now and so switches no earlier than the next frame.
    if (!async_.empty()) async_.front()->startFrame_ = std::max(async_.front()->startFrame_, frame);
    SwitchTo(operation->buildIndex_, operation->mode_);
    operation->progress_ = 1.0f;
    operation->done_ = true;
}

void SceneManager::CompletePendingLoad() {
    if (pending_) {
        const int index = *pending_;
        pending_.reset();
        SwitchTo(index, LoadSceneMode::Single);
    }
    AdvanceAsync();
}

void SceneManager::DestroyAll() {
    pending_.reset();
    async_.clear();
    EmptyScenes({active_.get(), persistent_.get()});
}

}  // namespace engine
