#pragma once
// What the run's loop does around each frame besides the game: nothing for a headless run; in a
// window, its events before the step (input, a resize, a close) and, after the step, the screenshot
// when one was asked for and the frame shown.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

class FrameShell {
public:
    virtual ~FrameShell() = default;
    // False once the player closed the window: the run ends as on any quit.
    virtual bool BeforeFrame() { return true; }
    // After the step of frame `frame` (counted from 1); the error line ends the run with exit code 1.
    virtual std::optional<std::string> AfterFrame(long long /*frame*/) { return std::nullopt; }
    // The frame the screenshot was to picture was never reached: that is a failure too.
    virtual std::optional<std::string> Finish(long long /*frames*/) { return std::nullopt; }
};

struct OpenedShell {
    std::unique_ptr<FrameShell> shell;  // none: the run stops with `exitCode` and `error`
    int exitCode = 0;
    std::string error;
};

// The shell the options ask for, on `engine` before its first scene loads: a window when the build
// has one and a display is there (the screen, the device and the input set up for it), else
// headless with one line on `notice` saying why. A screenshot cannot fall back: no window is a
// failure then.
OpenedShell OpenFrameShell(engine::Engine& engine, const RunOptions& options, std::ostream& notice);
