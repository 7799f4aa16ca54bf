#pragma once
// The loop. One Step is one frame, in this order:
//   1. input events are applied (actions fire their callbacks)
//   2. Start of components that became active since the last frame
//   3. fixed steps as scaled time asks, at most 8 (FixedUpdate hooks, physics-step streams,
//      the physics step, trigger and contact callbacks, tasks waiting for the next physics step)
//   4. Update hooks, frame streams, due delayed destroys, due timers, resumed tasks
//   5. LateUpdate hooks, late-frame streams, tweens, then the camera brains pose the cameras
//   6. end of frame: render, end-of-frame tasks
//   7. destroys marked this frame, release of disposed objects, a pending scene load, then the
//      preferences changed during the frame are handed to the save's writer thread
// Hooks are called from per-hook lists of the live components that override them (HookLists), in
// the order of the scenes' objects and of the components on each.
// Game code reaches the engine through Engine::Current(): the most recently created engine that is
// still alive (and, while it is torn down, the engine being torn down).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/BatchBuffer.h"
#include "engine/core/HookLists.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataFolder.h"
#include "engine/device/Cursor.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/math/Random.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Component;
class GameObject;
struct DrawSnapshot;

struct EngineOptions {
    // Constructors rather than an aggregate: with more members, EngineOptions{seed} would warn
    // about the ones left out (-Wmissing-field-initializers).
    EngineOptions() = default;
    explicit EngineOptions(uint32_t seed_) : seed(seed_) {}

    uint32_t seed = 1;
    // Folder of prefs.json; none keeps preferences in memory only.
    std::optional<std::filesystem::path> saveDir;
    // The shipped data folder; none looks for it next to the executable (see DataFolder::Locate).
    std::optional<std::filesystem::path> dataDir;
    // The game's name: the install prefix's data folder is share/<gameName>/data.
    std::string gameName;
    // The game's named physics layers; Default (0) and Ignore Raycast (2) are always named.
    std::vector<LayerName> layers;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently created live one). Throws when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    void Step(double frameSeconds);

    Time& time() { return time_; }
    FrameScheduler& scheduler() { return scheduler_; }
    TaskScheduler& tasks() { return tasks_; }
    SceneManager& scenes() { return scenes_; }
    Physics& physics() { return physics_; }
    Input& input() { return input_; }
    // Seeded from EngineOptions::seed; no other engine draws from it.
    Random& random() { return random_; }
    Device& device() { return device_; }
    Screen& screen() { return screen_; }
    Cursor& cursor() { return cursor_; }
    Prefs& prefs() { return prefs_; }
    DataFolder& data() { return data_; }
    // The interface's string tables; nothing reads them until somebody calls Init.
    Localization& localization() { return localization_; }
    DebugConsole& console() { return console_; }
    AudioSystem& audio() { return audio_; }
    CameraSystem& cameras() { return cameras_; }
    TweenManager& tweens() { return tweens_; }

    // GameObjects whose memory is still held, in any scene or none: a count that does not come back
    // after a scene unloads names a leak. Kept up by GameObject itself, so reading it costs nothing.
    std::size_t liveGameObjects() const { return liveGameObjects_; }

    // True while Step runs; false before the first frame and between frames.
    bool inFrame() const { return inFrame_; }
    bool isPlaying() const { return true; }

    // Keeps a disposed object's memory until the end of the frame, so an object disposed from
    // inside its own call stack stays valid until that call returns.
    void DeferRelease(std::shared_ptr<void> object);

    // What the front ends draw (the window, a screenshot, a debug console): called at the end of each
    // frame, in the order they were added, with the frame's snapshot. The snapshot is built only while
    // at least one is attached, so headless runs pay nothing. One that throws is logged and the others
    // still run; one removed while they run is not called again.
    using RenderHook = std::function<void(const DrawSnapshot&)>;
    using RenderHookId = uint64_t;
    RenderHookId AddRenderHook(RenderHook hook);
    void RemoveRenderHook(RenderHookId id);  // an unknown or removed id does nothing
    // The last snapshot built (empty before the first frame with a hook).
    const DrawSnapshot& drawSnapshot() const { return *drawSnapshot_; }

    // Core side.
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void SuspendAwake() { ++awakeSuspended_; }
    void ResumeAwake();
    bool awakeSuspended() const { return awakeSuspended_ > 0; }
    void QueueBirth(GameObject& object);
    void QueueStart(Component& component);
    HookLists& hookLists() { return hookLists_; }
    // Marks for destruction once `seconds` of scaled time have passed, at the point of the frame
    // where timers fire; skipped when the target is gone by then.
    void DestroyAfter(GameObject& object, double seconds);
    void DestroyAfter(Component& component, double seconds);

private:
    friend class GameObject;  // keeps liveGameObjects_

    struct DelayedDestroy {
        double due;
        uint64_t order;
        Ref<GameObject> object;
        Ref<Component> component;
    };

    void RunStarts();
    void RunHook(FrameHook hook);
    void FireDelayedDestroys();
    void ProcessDestroys();
    void ReleaseDeferred();
    void DestroyComponentNow(Component& component);
    void RunRenderHooks();

    Time time_;
    FrameScheduler scheduler_{time_};
    TaskScheduler tasks_{time_};
    Input input_;
    Random random_;
    Device device_;
    Screen screen_;
    Cursor cursor_;
    // Before the scenes, so that destruction hooks at shutdown can still use them.
    Prefs prefs_;
    DataFolder data_;
    Localization localization_{data_};
    DebugConsole console_;
    AudioSystem audio_{time_, &data_};
    CameraSystem cameras_{time_};
    // Before the scenes: colliders leave the physics world in their destruction hooks.
    Physics physics_;
    // Before the scenes: an object freed with them still leaves the lists.
    HookLists hookLists_;
    SceneManager scenes_{*this};
    // Tween accessors point into the scenes: declared after them so that it is torn down first
    // (the destructor clears it even earlier, right after the scenes' destruction hooks).
    TweenManager tweens_{time_};

    struct RenderHookEntry {
        RenderHookId id;
        std::shared_ptr<RenderHook> hook;  // shared: a hook adding others moves the list under it
        bool removed = false;
    };
    std::vector<RenderHookEntry> renderHooks_;
    RenderHookId nextRenderHook_ = 1;
    bool renderingHooks_ = false;  // removal waits for the walk to end: a hook may remove itself
    std::unique_ptr<DrawSnapshot> drawSnapshot_;

    bool inFrame_ = false;
    int awakeSuspended_ = 0;
    std::size_t liveGameObjects_ = 0;
    // Weak handles: an entry may be destroyed before its turn comes.
    std::vector<Ref<GameObject>> unborn_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::shared_ptr<void>> released_;
    // Kept between frames, so that taking a queue's batch allocates nothing in a steady frame.
    BatchBuffer<Ref<GameObject>> bornBatch_;
    BatchBuffer<Ref<Component>> startBatch_;
    BatchBuffer<Ref<GameObject>> destroyObjectBatch_;
    BatchBuffer<Ref<Component>> destroyComponentBatch_;
    BatchBuffer<std::shared_ptr<void>> releaseBatch_;
    // A heap, earliest due first (then the order of the calls).
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t nextDelayedDestroy_ = 0;
};

}  // namespace engine
