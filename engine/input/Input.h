#pragma once
// Device state and the queue of input events the loop applies at the start of each frame.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    // The current pointer device's position in screen pixels; none without a pointer device.
    std::optional<Vector2> pointerPosition() const { return pointer_; }
    void SetPointerPosition(std::optional<Vector2> position) { pointer_ = position; }

    // An event from a device or a script, applied at the start of the next frame.
    void Enqueue(std::function<void()> event) { queued_.push_back(std::move(event)); }

    // Loop side.
    void ApplyQueuedEvents();

private:
    std::optional<Vector2> pointer_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
