#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Every live engine in order of creation; the last one is current. Engines may be destroyed in
// any order.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}

struct FrameFlag {
    bool& flag;
    explicit FrameFlag(bool& f) : flag(f) { flag = true; }
    ~FrameFlag() { flag = false; }
};
}  // namespace

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      prefs_(options.saveDir),
      data_(time_, scheduler_, options.dataDir, options.gameName),
      physics_(options.layers) {
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    // Current while its own destruction hooks run, even when a later engine still lives.
    auto& live = LiveEngines();
    std::erase(live, this);
    live.push_back(this);
    // Destruction hooks of everything still alive run before the facilities they may use go away.
    scenes_.DestroyAll();
    ProcessDestroys();
    // Destruction hooks could still kill their tweens; what is left points at freed objects.
    tweens_.Clear();
    tasks_.CancelAll();
    scheduler_.Clear();
    ReleaseDeferred();
    prefs_.Save();
    std::erase(LiveEngines(), this);
}

Engine& Engine::Current() {
    Engine* current = TryCurrent();
    if (!current) throw NullReferenceError("no engine is running");
    return *current;
}

Engine* Engine::TryCurrent() {
    const auto& live = LiveEngines();
    return live.empty() ? nullptr : live.back();
}

void Engine::Step(double frameSeconds) {
    FrameFlag inFrame(inFrame_);
    time_.BeginFrame(frameSeconds);

    input_.ApplyQueuedEvents();

    RunStarts();

    const int steps = time_.FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        time_.BeginFixedStep();
        RunHook(Hook::FixedUpdate);
        scheduler_.FireFixedUpdate();
        physics_.Step(time_.fixedDeltaTime());  // then its trigger and contact callbacks
        tasks_.ResumeFixedStep();
        time_.EndFixedStep();
    }

    RunHook(Hook::Update);
    scheduler_.FireUpdate();
    scheduler_.FireTimers();
    tasks_.ResumeFrame();

    RunHook(Hook::LateUpdate);
    scheduler_.FireLateUpdate();
    tweens_.Update();
    // Last in the phase, so the pose sees where hooks and tweens left the targets.
    cameras_.LateUpdate();

    if (onRender) Guarded("the renderer", onRender);
    tasks_.ResumeEndOfFrame();

    ProcessDestroys();
    scenes_.CompletePendingLoad();
    ProcessDestroys();  // what the load's destruction hooks asked for
    ReleaseDeferred();
    prefs_.FlushIfDirty();
}

void Engine::ReleaseDeferred() {
    // A destructor may defer more (an owner disposing a child it still held): release in batches.
    while (!released_.empty()) {
        auto batch = std::move(released_);
        released_.clear();
        batch.clear();
    }
}

void Engine::DeferRelease(std::shared_ptr<void> object) {
    if (object) released_.push_back(std::move(object));
}

void Engine::QueueBirth(GameObject& object) { unborn_.emplace_back(&object); }
void Engine::QueueStart(Component& component) { pendingStart_.emplace_back(&component); }

void Engine::ResumeAwake() {
    if (awakeSuspended_ > 0) --awakeSuspended_;
    if (awakeSuspended_ > 0) return;
    // Everything built under the suspension is born first, so that a parent's Awake sees its children.
    auto born = std::move(unborn_);
    unborn_.clear();
    for (auto& ref : born)
        if (GameObject* go = ref.get()) go->born_ = true;
    for (auto& ref : born)
        if (GameObject* go = ref.get())
            if (go->activeInHierarchy_) go->WakeComponents();
}

void Engine::RunStarts() {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        // One that was switched off again is queued anew by its next OnEnable.
        if (!c || c->started_ || c->IsMarkedForDestroy() || c->gameObject_->IsMarkedForDestroy() ||
            !c->isActiveAndEnabled())
            continue;
        c->started_ = true;
        Guarded("Start", [c] { c->Start(); });
    }
}

void Engine::CollectLive(std::vector<Component*>& out) {
    out.clear();
    for (Scene* scene : {&scenes_.persistentScene(), &scenes_.GetActiveScene()}) {
        for (auto& go : scene->objects()) {
            if (!go->born_ || !go->activeInHierarchy_ || go->IsMarkedForDestroy()) continue;
            for (auto& c : go->components_)
                if (!c->isTransform_ && c->started_ && c->enabled_ && !c->IsMarkedForDestroy()) out.push_back(c.get());
        }
    }
}

void Engine::RunHook(Hook hook) {
    // Nothing is freed before the end of the frame, so the raw pointers stay valid for the walk;
    // the state checks skip what an earlier hook switched off or destroyed.
    CollectLive(hookScratch_);
    for (Component* c : hookScratch_) {
        if (!c->enabled_ || c->IsMarkedForDestroy() || !c->gameObject_->activeInHierarchy_ ||
            c->gameObject_->IsMarkedForDestroy())
            continue;
        switch (hook) {
            case Hook::FixedUpdate: Guarded("FixedUpdate", [c] { c->FixedUpdate(); }); break;
            case Hook::Update: Guarded("Update", [c] { c->Update(); }); break;
            case Hook::LateUpdate: Guarded("LateUpdate", [c] { c->LateUpdate(); }); break;
        }
    }
}

void Engine::MarkForDestroy(GameObject& object) {
    if (object.IsMarkedForDestroy() || object.IsDestroyed()) return;
    std::vector<Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().marked_ = true;
        for (Transform* c : t->children_) stack.push_back(c);
    }
    destroyObjects_.emplace_back(&object);
}

void Engine::MarkForDestroy(Component& component) {
    if (component.IsMarkedForDestroy() || component.IsDestroyed() || component.isTransform_) return;
    component.marked_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::ProcessDestroys() {
    // Destruction hooks may destroy more; keep going until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) DestroyNow(*go);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.IsDestroyed()) return;
    c.marked_ = true;
    if (c.enabledState_) {
        c.enabledState_ = false;
        Guarded("OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guarded("OnDestroy", [&] { c.OnDestroy(); });
    c.ReleaseOwned();  // awoken or not
    c.destroyed_ = true;
    auto& list = c.gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            DeferRelease(std::move(*it));
            list.erase(it);
            break;
        }
}

void Engine::DestroyNow(GameObject& object) {
    if (object.IsDestroyed()) return;
    object.marked_ = true;
    // Children first; copy, since their destruction edits the list.
    auto children = object.transform_->children_;
    for (Transform* child : children) DestroyNow(child->gameObject());

    auto& components = object.components_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.enabledState_) {
            c.enabledState_ = false;
            Guarded("OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.awoken_ && !c.isTransform_ && !c.IsDestroyed()) Guarded("OnDestroy", [&] { c.OnDestroy(); });
    }
    // Awoken or not, what the components started goes with them.
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->ReleaseOwned();
    for (auto& c : components) c->marked_ = c->destroyed_ = true;
    object.destroyed_ = true;

    if (Transform* parent = object.transform_->parent_) std::erase(parent->children_, object.transform_);
    object.transform_->parent_ = nullptr;
    DeferRelease(object.scene_->Remove(object));
}

}  // namespace engine
