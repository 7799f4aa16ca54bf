#pragma once
// Input written ahead of time, frame by frame: for tests and the autoplayer.
//
//     auto script = std::make_shared<ScriptedInputSource>();
//     engine.input().AddSource(script);
//     script->Press(3, "<Mouse>/leftButton").Release(5, "<Mouse>/leftButton");
//
// Frames are the engine's frame numbers (the first Step is frame 1). An event for a frame that has
// already been polled comes in the next frame, so frame 0 means "as soon as possible". Events of
// one frame come in the order they were written. Paths are checked when written: a bad one throws
// InputPathError there, not frames later.
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    ScriptedInputSource& Press(int64_t frame, std::string_view buttonPath);
    ScriptedInputSource& Release(int64_t frame, std::string_view buttonPath);
    ScriptedInputSource& Press(int64_t frame, KeyCode key);
    ScriptedInputSource& Release(int64_t frame, KeyCode key);
    // Down at `frame`, up `frames` frames later (at least one).
    ScriptedInputSource& Hold(int64_t frame, std::string_view buttonPath, int frames = 1);

    ScriptedInputSource& MoveMouse(int64_t frame, Vector2 position);
    ScriptedInputSource& MouseDelta(int64_t frame, Vector2 delta);
    ScriptedInputSource& Scroll(int64_t frame, Vector2 delta);

    ScriptedInputSource& Touch(int64_t frame, int fingerId, TouchPhase phase, Vector2 position);
    // A finger goes down at `from` in `frame`, moves in equal steps over the next `frames` frames
    // and lifts at `to` in the last of them.
    ScriptedInputSource& Drag(int64_t frame, int fingerId, Vector2 from, Vector2 to, int frames);

    ScriptedInputSource& Event(int64_t frame, const InputEvent& event);

    // Events not yet handed out.
    std::size_t pending() const { return script_.size(); }
    int64_t lastPolledFrame() const { return lastPolled_; }

    void Poll(int64_t frame, std::vector<InputEvent>& out) override;

private:
    std::multimap<int64_t, InputEvent> script_;  // equal keys keep their insertion order
    int64_t lastPolled_ = 0;
};

}  // namespace engine
