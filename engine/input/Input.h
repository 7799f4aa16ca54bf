#pragma once
// Device state and the queue of input events the loop applies at the start of each frame.
//
// At the start of a frame (ApplyQueuedEvents) the update number goes up, actions enabled since the
// last frame that ask for it check the state they start in, every source is polled, and the queued
// events and closures are applied in the order they came. Each change of a control goes at once to
// the enabled actions bound to it, which raise their callbacks. Movement and scroll add up over the
// frame and fall back to zero in a frame without any. What changed in a frame ("pressed this frame")
// reads true until the next frame's input step.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/InputControls.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputAction;

// One finger on the screen, as the legacy polling reports it.
struct Touch {
    Touch() = default;
    Touch(int fingerId_, Vector2 position_, TouchPhase phase_, Vector2 deltaPosition_ = {})
        : fingerId(fingerId_), position(position_), phase(phase_), deltaPosition(deltaPosition_) {}

    int fingerId = 0;
    Vector2 position{};  // screen pixels
    TouchPhase phase = TouchPhase::Began;
    Vector2 deltaPosition{};  // movement this frame
};

namespace detail {

// What Input shares with the actions enabled on it. Actions hold it weakly, so one that outlives
// its engine is harmless.
struct InputCore {
    struct ControlState {
        Vector2 value{};  // a button reads 0 or 1 in x
        int64_t pressedAt = -1;
        int64_t releasedAt = -1;
        bool movedThisFrame = false;  // deltas: a later event this frame adds up
    };
    struct Listener {
        InputAction* action;
        std::weak_ptr<const void> alive;
    };

    int64_t update = 0;
    std::array<ControlState, controls::kCount> controls{};
    std::array<std::vector<Listener>, controls::kCount> listeners;  // in the order they were enabled
    std::vector<Listener> initialChecks;

    void Unlisten(const InputAction& action);
};

}  // namespace detail

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current pointer device's position in screen pixels; none without a pointer device.
    // The mouse and the primary touch move it.
    std::optional<Vector2> pointerPosition() const { return pointer_; }
    void SetPointerPosition(std::optional<Vector2> position) { pointer_ = position; }

    // Legacy polling. The mouse position is kept apart from the pointer: on a phone the pointer
    // follows the primary finger while the legacy mouse reads the last touch.
    Vector3 mousePosition() const { return mouse_; }
    void SetMousePosition(const Vector3& position) { mouse_ = position; }
    // True once a mouse has reported anything.
    bool mousePresent() const { return mousePresent_; }

    // Fingers touching the screen this frame, in the order they went down; one that lifted stays
    // for the frame it lifted in, with phase Ended or Canceled.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    const Touch& GetTouch(int index) const {
        if (index < 0 || index >= touchCount()) throw std::out_of_range("Input::GetTouch: no such touch");
        return touches_[static_cast<std::size_t>(index)];
    }
    // Replaces the touch list outright; the controls do not see it (tests of legacy readers).
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    // Keys and mouse buttons: held now, went down this frame, went up this frame.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // 0 left, 1 right, 2 middle; other numbers throw std::invalid_argument.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Any key or mouse button.
    bool anyKey() const;
    bool anyKeyDown() const;
    // Named buttons: "Fire1" (left mouse, left ctrl), "Fire2" (right mouse, left alt), "Fire3"
    // (middle mouse, left shift), "Jump" (space), "Submit" (return), "Cancel" (escape). Another
    // name throws std::invalid_argument.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // "Mouse X", "Mouse Y" (this frame's mouse movement, 0.1 per pixel), "Mouse ScrollWheel"
    // (0.1 per notch), "Horizontal" (A/D, arrows), "Vertical" (S/W, arrows). Keys are not
    // smoothed, so GetAxis and GetAxisRaw agree. Another name throws std::invalid_argument.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
    Vector2 mouseScrollDelta() const { return ReadControl(controls::kMouseScroll); }

    // A control's value now (a button reads 0 or 1 in x), and its edges this frame.
    Vector2 ReadControl(int control) const;
    bool IsControlPressed(int control) const;
    bool WasControlPressedThisFrame(int control) const;
    bool WasControlReleasedThisFrame(int control) const;

    // Frames applied so far; the engine's frame count while a frame runs.
    int64_t updateCount() const { return core_->update; }

    // An event from a device or a script, applied at the start of the next frame.
    void Enqueue(std::function<void()> event) { queued_.emplace_back(std::move(event)); }
    void QueueEvent(const InputEvent& event) { queued_.emplace_back(event); }
    // Polled at the start of every frame, in the order added.
    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource* source);

    // Loop side.
    void ApplyQueuedEvents();

private:
    friend class InputAction;

    void BeginUpdate();
    void RunInitialStateChecks();
    void EndUpdate();
    void Apply(const InputEvent& event);
    void ApplyTouch(const InputEvent& event);
    void SetButton(int control, bool pressed);
    void SetControl(int control, Vector2 value, bool force = false);
    void AddDelta(int control, Vector2 delta);

    std::shared_ptr<detail::InputCore> core_;
    std::optional<Vector2> pointer_;
    Vector3 mouse_{};
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    std::optional<int> primaryFinger_;
    int keysDown_ = 0;
    int64_t anyKeyDownAt_ = -1;
    std::vector<std::variant<std::function<void()>, InputEvent>> queued_;
    std::vector<std::shared_ptr<InputSource>> sources_;
};

}  // namespace engine
