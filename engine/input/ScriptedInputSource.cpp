/*
 * Stores scripted events by frame and hands out those that are due when polled. The writing
 * methods build an InputEvent and pass it to Event, which alone adds to script_ and returns the
 * source for chaining. Hold and Drag expand into several such events, and Poll removes what it
 * delivers.
 */
#include "engine/input/ScriptedInputSource.h"

#include <stdexcept>

namespace engine {

ScriptedInputSource& ScriptedInputSource::Event(int64_t frame, const InputEvent& event) {
    script_.emplace(frame, event);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(int64_t frame, std::string_view buttonPath) {
    return Event(frame, InputEvent::ButtonAt(buttonPath, true));
}

ScriptedInputSource& ScriptedInputSource::Release(int64_t frame, std::string_view buttonPath) {
    return Event(frame, InputEvent::ButtonAt(buttonPath, false));
}

ScriptedInputSource& ScriptedInputSource::Press(int64_t frame, KeyCode key) {
    return Event(frame, InputEvent::Key(key, true));
}

ScriptedInputSource& ScriptedInputSource::Release(int64_t frame, KeyCode key) {
    return Event(frame, InputEvent::Key(key, false));
}

ScriptedInputSource& ScriptedInputSource::Hold(int64_t frame, std::string_view buttonPath, int frames) {
    // With zero frames the press and release would share a frame, and with a negative count the
    // release would come first.
    if (frames < 1) throw std::invalid_argument("ScriptedInputSource::Hold: a press lasts at least one frame");
    const InputEvent down = InputEvent::ButtonAt(buttonPath, true);
    // Copying the press resolves the path once and makes both events name the same control.
    // Hold(3, path, 2) presses in frame 3 and releases in frame 5.
    InputEvent up = down;
    up.pressed = false;
    Event(frame, down);
    return Event(frame + frames, up);
}

ScriptedInputSource& ScriptedInputSource::MoveMouse(int64_t frame, Vector2 position) {
    return Event(frame, InputEvent::MouseMove(position));
}

ScriptedInputSource& ScriptedInputSource::MouseDelta(int64_t frame, Vector2 delta) {
    return Event(frame, InputEvent::MouseDelta(delta));
}

ScriptedInputSource& ScriptedInputSource::Scroll(int64_t frame, Vector2 delta) {
    return Event(frame, InputEvent::Scroll(delta));
}

ScriptedInputSource& ScriptedInputSource::Touch(int64_t frame, int fingerId, TouchPhase phase, Vector2 position) {
    return Event(frame, InputEvent::Finger(fingerId, phase, position));
}

ScriptedInputSource& ScriptedInputSource::Drag(int64_t frame, int fingerId, Vector2 from, Vector2 to, int frames) {
    if (frames < 1) throw std::invalid_argument("ScriptedInputSource::Drag: a drag lasts at least one frame");
    Touch(frame, fingerId, TouchPhase::Began, from);
    // Starts at 1 because Began already stands at from. A drag from x = 0 to x = 100 over 4
    // frames, begun in frame 10, moves to 25, 50, 75 and 100 in frames 11 to 14.
    for (int i = 1; i <= frames; ++i) {
        const Vector2 at = Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames));
        Touch(frame + i, fingerId, TouchPhase::Moved, at);
    }
    // Shares its frame with the last Moved event and must be written after it, since insertion
    // order decides which is delivered first.
    return Touch(frame + frames, fingerId, TouchPhase::Ended, to);
}

void ScriptedInputSource::Poll(int64_t frame, std::vector<InputEvent>& out) {
    lastPolled_ = frame;
    // Takes in earlier frames too, so late additions are not lost: with events at 2, 5 and 6,
    // polling frame 5 delivers 2 and then 5, and leaves 6.
    const auto end = script_.upper_bound(frame);
    for (auto it = script_.begin(); it != end; ++it) out.push_back(it->second);
    script_.erase(script_.begin(), end);
}

}  // namespace engine
