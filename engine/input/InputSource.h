#pragma once
// Device events and the sources that produce them. The loop asks every source for its events at
// the start of a frame (the window build's source turns SDL events into these; tests and the
// autoplayer script them), and Input applies them in order.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/input/InputControls.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent {
    enum class Kind { Button, MouseMove, MouseDelta, Scroll, Touch };

    Kind kind = Kind::Button;
    int control = -1;  // Button: which one
    bool pressed = false;
    Vector2 vector{};  // MouseMove and Touch: position; MouseDelta and Scroll: the amount
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;

    static InputEvent Button(int control, bool pressed);
    static InputEvent Key(KeyCode key, bool pressed) { return Button(controls::Of(key), pressed); }
    // Throws InputPathError unless the path names exactly one button ("<Keyboard>/r", not "<Pointer>/press").
    static InputEvent ButtonAt(std::string_view path, bool pressed);
    // The cursor moved to a position (screen pixels); its delta is the distance from the last one.
    static InputEvent MouseMove(Vector2 position);
    // Movement without a new position, as a locked cursor reports it.
    static InputEvent MouseDelta(Vector2 delta);
    static InputEvent Scroll(Vector2 delta);
    static InputEvent Finger(int fingerId, TouchPhase phase, Vector2 position);
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events of `frame` (Input's update number, equal to the engine's frame count) to out.
    virtual void Poll(int64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
