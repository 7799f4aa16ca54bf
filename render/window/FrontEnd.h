#pragma once
// The game in a window: the window, the scene and interface renderers, SDL input into the engine's
// devices and SDL audio out of its audio system. One render hook turns each frame's draw snapshot
// into a draw list and draws it; the loop calls PollEvents before each Engine::Step and Present
// after it. Everything it attached is detached again when it goes, before the engine does.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/DrawSnapshot.h"
#include "render/DrawList.h"
#include "render/Viewport.h"
#include "render/window/Window.h"

namespace engine {
class Engine;
}

namespace render {

class InterfaceRenderer;
class SceneRenderer;
class SdlAudioSink;
class SdlInputSource;

struct FrontEndOptions {
    WindowOptions window;
    // The mouse acts as one finger (the platform reporting a phone is the owner's to set).
    bool touch = false;
    // Off when something else (the autoplayer) plays: the window's mouse and keys then change nothing.
    bool feedInput = true;
};

class FrontEnd {
public:
    // Opens the window on `engine` (its screen set to the drawable size) before the game starts;
    // none, with the reason in `error`, when there is no display or no OpenGL 3.3. Lines worth a
    // player's notice that do not stop the game (no sound device, no font) go to `warnings`.
    static std::unique_ptr<FrontEnd> Open(engine::Engine& engine, const FrontEndOptions& options,
                                          std::string& error, std::vector<std::string>& warnings);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Takes the window's events: input to the engine, a resize to its screen. False once the window
    // was closed.
    bool PollEvents();
    // Shows the frame the render hook drew.
    void Present();
    // The frame drawn last, as a PNG; call between the frame's step and Present. The error line, or
    // none.
    std::optional<std::string> SaveScreenshot(const std::filesystem::path& file) const;

    const Viewport& viewport() const { return window_->viewport(); }

private:
    explicit FrontEnd(engine::Engine& engine);
    void Draw(const engine::DrawSnapshot& snapshot);

    engine::Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<InterfaceRenderer> interface_;
    std::shared_ptr<SdlInputSource> input_;
    std::unique_ptr<SdlAudioSink> audio_;
    uint64_t renderHook_ = 0;  // Engine::RenderHookId
    MeasureText measure_;
    DrawList list_;  // kept, so a steady frame reuses its storage
    bool closed_ = false;
};

}  // namespace render
