/*
 * Turns reports of the window's mouse into engine input events, as a mouse or as one finger
 * depending on the mode fixed at construction. Events are appended to the caller's vector, and the
 * object remembers just enough to drop repeats and to let go later: which buttons are held, or
 * whether the finger is down and where. TakeFrame then works on the queued events by themselves,
 * cutting the queue where a button or finger would change twice.
 */
#include "render/MouseInput.h"

#include <algorithm>

namespace render {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Indexed by the button number, so the order here and the size of `held_` go together with the
// range check in Button.
constexpr engine::KeyCode kButtons[] = {engine::KeyCode::Mouse0, engine::KeyCode::Mouse1, engine::KeyCode::Mouse2};

}  // namespace

void MouseInput::Motion(Vector2 windowPoint, Vector2 relative, bool locked, const Viewport& viewport,
                        std::vector<InputEvent>& out) {
    const Vector2 at = viewport.WindowToScreen(windowPoint);
    if (touch_) {
        // A phone has no hovering pointer: only a finger on the glass moves.
        if (!fingerDown_) return;
        if (at.x == finger_.x && at.y == finger_.y) return;
        finger_ = at;
        out.push_back(InputEvent::Finger(kFinger, TouchPhase::Moved, at));
        return;
    }
    if (locked) {
        // Window units to drawable pixels, and SDL's y (down) to the engine's (up).
        const Vector2 origin = viewport.WindowToScreen({0.0f, 0.0f});
        // WindowToScreen maps points, not distances, so the image of zero is subtracted to cancel
        // its offset. With a scale of 2 and a height of 600, zero maps to (0, 600) and a movement
        // of (3, 5) to (6, 590), which leaves (6, -10).
        const Vector2 moved = viewport.WindowToScreen(relative);
        const Vector2 delta{moved.x - origin.x, moved.y - origin.y};
        if (delta.x != 0.0f || delta.y != 0.0f) out.push_back(InputEvent::MouseDelta(delta));
        return;
    }
    out.push_back(InputEvent::MouseMove(at));
}

void MouseInput::Button(int button, bool pressed, Vector2 windowPoint, const Viewport& viewport,
                        std::vector<InputEvent>& out) {
    if (button < 0 || button > 2) return;
    const Vector2 at = viewport.WindowToScreen(windowPoint);
    if (touch_) {
        // Also drops the release that follows CancelFinger, so a cancelled touch does not end a
        // second time.
        if (button != 0 || pressed == fingerDown_) return;
        fingerDown_ = pressed;
        finger_ = at;
        out.push_back(InputEvent::Finger(kFinger, pressed ? TouchPhase::Began : TouchPhase::Ended, at));
        return;
    }
    auto& held = held_[static_cast<std::size_t>(button)];
    // A release arriving after FocusLost has already let the button go stops here.
    if (held == pressed) return;
    held = pressed;
    out.push_back(InputEvent::Key(kButtons[button], pressed));
}

void MouseInput::Wheel(Vector2 notches, std::vector<InputEvent>& out) {
    if (touch_ || (notches.x == 0.0f && notches.y == 0.0f)) return;
    out.push_back(InputEvent::Scroll(notches));
}

void MouseInput::CancelFinger(std::vector<InputEvent>& out) {
    if (!fingerDown_) return;
    fingerDown_ = false;
    // The loss brings no position of its own, so the last one reported is used.
    out.push_back(InputEvent::Finger(kFinger, TouchPhase::Canceled, finger_));
}

void MouseInput::FocusLost(std::vector<InputEvent>& out) {
    CancelFinger(out);
    for (std::size_t b = 0; b < held_.size(); ++b)
        if (held_[b]) {
            held_[b] = false;
            out.push_back(InputEvent::Key(kButtons[b], false));
        }
}

void MouseInput::Left(std::vector<InputEvent>& out) { CancelFinger(out); }

void TakeFrame(std::vector<InputEvent>& pending, std::vector<InputEvent>& out) {
    // Each button and each finger changes at most once a frame.
    std::vector<int> buttons;
    std::vector<int> fingers;
    auto once = [](std::vector<int>& changed, int id) {
        if (std::find(changed.begin(), changed.end(), id) != changed.end()) return false;
        changed.push_back(id);
        return true;
    };
    std::size_t i = 0;
    for (; i < pending.size(); ++i) {
        const InputEvent& e = pending[i];
        // The kind is tested first because `once` records the id as it answers.
        if (e.kind == InputEvent::Kind::Button && !once(buttons, e.control)) break;
        if (e.kind == InputEvent::Kind::Touch && e.phase != TouchPhase::Moved && !once(fingers, e.fingerId)) break;
    }
    // The event that stopped the scan stays at the front. The lists start empty on each call, so
    // it is accepted next time and a queue that is not empty moves on by at least one event: a
    // click queued whole takes two calls.
    out.insert(out.end(), pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace render
