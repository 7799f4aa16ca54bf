#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/draw/DrawSnapshot.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Heap order for the delayed destroys: the earliest due on top, then the earliest call.
struct LaterDestroy {
    template <class D>
    bool operator()(const D& a, const D& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};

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
      physics_(options.layers),
      drawSnapshot_(std::make_unique<DrawSnapshot>()) {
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
    delayedDestroys_.clear();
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
        RunHook(FrameHook::FixedUpdate);
        scheduler_.FireFixedUpdate();
        physics_.Step(time_.fixedDeltaTime());  // then its trigger and contact callbacks
        tasks_.ResumeFixedStep();
        time_.EndFixedStep();
    }

    RunHook(FrameHook::Update);
    scheduler_.FireUpdate();
    FireDelayedDestroys();
    scheduler_.FireTimers();
    tasks_.ResumeFrame();

    RunHook(FrameHook::LateUpdate);
    scheduler_.FireLateUpdate();
    tweens_.Update();
    // Last in the phase, so the pose sees where hooks and tweens left the targets.
    cameras_.LateUpdate();

    RunRenderHooks();
    tasks_.ResumeEndOfFrame();

    ProcessDestroys();
    scenes_.CompletePendingLoad();
    ProcessDestroys();  // what the load's destruction hooks asked for
    ReleaseDeferred();
    prefs_.FlushIfDirty();
}

Engine::RenderHookId Engine::AddRenderHook(RenderHook hook) {
    const RenderHookId id = nextRenderHook_++;
    if (hook) renderHooks_.push_back({id, std::make_shared<RenderHook>(std::move(hook))});
    return id;
}

void Engine::RemoveRenderHook(RenderHookId id) {
    for (RenderHookEntry& entry : renderHooks_)
        if (entry.id == id) entry.removed = true;
    if (!renderingHooks_) std::erase_if(renderHooks_, [](const RenderHookEntry& e) { return e.removed; });
}

void Engine::RunRenderHooks() {
    if (renderHooks_.empty()) return;
    Guarded("the draw snapshot", [this] { BuildDrawSnapshot(*this, *drawSnapshot_); });
    renderingHooks_ = true;
    // By index and up to the count at the start: a hook may add or remove hooks. One added now
    // waits for the next frame.
    const std::size_t count = renderHooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (renderHooks_[i].removed) continue;
        const std::shared_ptr<RenderHook> hook = renderHooks_[i].hook;
        Guarded("the renderer", [&] { (*hook)(*drawSnapshot_); });
    }
    renderingHooks_ = false;
    std::erase_if(renderHooks_, [](const RenderHookEntry& e) { return e.removed; });
}

void Engine::ReleaseDeferred() {
    // A destructor may defer more (an owner disposing a child it still held): release in batches.
    while (!released_.empty()) {
        hookLists_.Settle();  // no list may keep a component freed here
        auto batch = releaseBatch_.Take(released_);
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
    auto born = bornBatch_.Take(unborn_);
    for (auto& ref : born)
        if (GameObject* go = ref.get()) go->born_ = true;
    for (auto& ref : born)
        if (GameObject* go = ref.get())
            if (go->activeInHierarchy_) go->WakeComponents();
}

void Engine::RunStarts() {
    auto pending = startBatch_.Take(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        // One that was switched off again is queued anew by its next OnEnable.
        if (!c || c->started_ || c->IsMarkedForDestroy() || c->gameObject_->IsMarkedForDestroy() ||
            !c->isActiveAndEnabled())
            continue;
        c->started_ = true;
        hookLists_.Refresh(*c);
        Guarded("Start", [c] { c->Start(); });
    }
}

void Engine::RunHook(FrameHook hook) {
    // The list is what was live when the walk began. Nothing is freed before the end of the frame,
    // so its pointers stay valid for the walk. Each entry is checked again on its turn: whatever
    // switches a component off (disabled, marked, its object inactive or marked) takes it off the
    // list at once, so its list bit is exactly that check, read from the component alone.
    const uint8_t bit = FrameHookBit(hook);
    const std::vector<HookLists::Entry>& entries = hookLists_.BeginWalk(hook);
    for (std::size_t i = 0, n = entries.size(); i < n; ++i) {
        Component* c = entries[i].c;
        if (!c || !(c->listed_ & bit)) continue;
        switch (hook) {
            case FrameHook::FixedUpdate: Guarded("FixedUpdate", [c] { c->FixedUpdate(); }); break;
            case FrameHook::Update: Guarded("Update", [c] { c->Update(); }); break;
            case FrameHook::LateUpdate: Guarded("LateUpdate", [c] { c->LateUpdate(); }); break;
        }
    }
    hookLists_.EndWalk();
}

void Engine::DestroyAfter(GameObject& object, double seconds) {
    if (std::isnan(seconds)) return;  // never due; and it would break the heap's order
    delayedDestroys_.push_back(DelayedDestroy{time_.frameTimeExact() + seconds, nextDelayedDestroy_++, &object, nullptr});
    std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), LaterDestroy{});
}

void Engine::DestroyAfter(Component& component, double seconds) {
    if (std::isnan(seconds)) return;
    delayedDestroys_.push_back(
        DelayedDestroy{time_.frameTimeExact() + seconds, nextDelayedDestroy_++, nullptr, &component});
    std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), LaterDestroy{});
}

void Engine::FireDelayedDestroys() {
    // Due as a timer is due, on the scaled clock. Marking runs no game code, so nothing is added meanwhile.
    const double now = time_.frameTimeExact() + Time::kDueEpsilon;
    while (!delayedDestroys_.empty() && delayedDestroys_.front().due <= now) {
        std::pop_heap(delayedDestroys_.begin(), delayedDestroys_.end(), LaterDestroy{});
        DelayedDestroy due = std::move(delayedDestroys_.back());
        delayedDestroys_.pop_back();
        if (GameObject* go = due.object.get()) MarkForDestroy(*go);
        else if (Component* c = due.component.get()) MarkForDestroy(*c);
    }
}

void Engine::MarkForDestroy(GameObject& object) {
    if (object.IsMarkedForDestroy() || object.IsDestroyed()) return;
    std::vector<Transform*> stack{&object.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().marked_ = true;
        hookLists_.Refresh(t->gameObject());
        for (Transform* c : t->children_) stack.push_back(c);
    }
    destroyObjects_.emplace_back(&object);
}

void Engine::MarkForDestroy(Component& component) {
    if (component.IsMarkedForDestroy() || component.IsDestroyed() || component.isTransform_) return;
    component.marked_ = true;
    hookLists_.Refresh(component);
    destroyComponents_.emplace_back(&component);
}

void Engine::ProcessDestroys() {
    // Destruction hooks may destroy more; keep going until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        {
            auto components = destroyComponentBatch_.Take(destroyComponents_);
            for (auto& ref : components)
                if (Component* c = ref.get()) DestroyComponentNow(*c);
        }
        auto objects = destroyObjectBatch_.Take(destroyObjects_);
        for (auto& ref : objects)
            if (GameObject* go = ref.get()) DestroyNow(*go);
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.IsDestroyed()) return;
    c.marked_ = true;
    hookLists_.Refresh(c);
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
    hookLists_.Refresh(object);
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
