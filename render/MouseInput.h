#pragma once
// The window's mouse as the engine's devices see it, kept apart from SDL so it is tested headless.
//
// Desktop: the cursor's position (engine screen pixels, origin bottom-left) or, while the cursor is
// locked, its movement (up is positive); the left, right and middle buttons; the wheel in notches.
// Touch (`--touch`, a phone): the left button is one finger (id 0) that goes down, moves while held and
// lifts; nothing hovers, and losing the window while held cancels the touch. A frame in which a held
// finger did not move needs no event: the engine marks it stationary itself.
#include <array>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"
#include "render/Viewport.h"

namespace render {

class MouseInput {
public:
    static constexpr int kFinger = 0;

    explicit MouseInput(bool touch) : touch_(touch) {}
    bool touch() const { return touch_; }

    // The cursor at `windowPoint` (SDL's window coordinates), having moved by `relative` in them.
    // `locked`: the cursor is held in the window (relative mode), only its movement counts.
    void Motion(engine::Vector2 windowPoint, engine::Vector2 relative, bool locked, const Viewport& viewport,
                std::vector<engine::InputEvent>& out);
    // 0 left, 1 right, 2 middle, as the engine numbers them; other buttons are ignored.
    void Button(int button, bool pressed, engine::Vector2 windowPoint, const Viewport& viewport,
                std::vector<engine::InputEvent>& out);
    // Notches, up and right positive.
    void Wheel(engine::Vector2 notches, std::vector<engine::InputEvent>& out);
    // The window lost the keyboard focus (held buttons are let go, a finger is cancelled), or the
    // pointer left it (a finger is cancelled; a held mouse button stays held, SDL still reports it).
    void FocusLost(std::vector<engine::InputEvent>& out);
    void Left(std::vector<engine::InputEvent>& out);

    bool fingerDown() const { return fingerDown_; }

private:
    void CancelFinger(std::vector<engine::InputEvent>& out);

    bool touch_;
    bool fingerDown_ = false;
    engine::Vector2 finger_{};
    std::array<bool, 3> held_{};
};

// Moves the events of one frame from `pending` to `out`, up to the second change in it of one button
// or one finger, which waits with everything after it for the next frame. The engine reads buttons
// once a frame: a click that went down and up between two frames would otherwise never be seen held.
void TakeFrame(std::vector<engine::InputEvent>& pending, std::vector<engine::InputEvent>& out);

}  // namespace render
