#pragma once
// Device state and the queue of input events the loop applies at the start of each frame.
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as the legacy polling reports it.
struct Touch {
    int fingerId = 0;
    Vector2 position{};  // screen pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The current pointer device's position in screen pixels; none without a pointer device.
    std::optional<Vector2> pointerPosition() const { return pointer_; }
    void SetPointerPosition(std::optional<Vector2> position) { pointer_ = position; }

    // Legacy polling. The mouse position is kept apart from the pointer: on a phone the pointer
    // follows the finger while the legacy mouse reads the last touch, and the front end feeds both.
    Vector3 mousePosition() const { return mouse_; }
    void SetMousePosition(const Vector3& position) { mouse_ = position; }

    // Fingers touching the screen this frame, in the order they went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    const Touch& GetTouch(int index) const {
        if (index < 0 || index >= touchCount()) throw std::out_of_range("Input::GetTouch: no such touch");
        return touches_[static_cast<std::size_t>(index)];
    }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

    // An event from a device or a script, applied at the start of the next frame.
    void Enqueue(std::function<void()> event) { queued_.push_back(std::move(event)); }

    // Loop side.
    void ApplyQueuedEvents();

private:
    std::optional<Vector2> pointer_;
    Vector3 mouse_{};
    std::vector<Touch> touches_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
