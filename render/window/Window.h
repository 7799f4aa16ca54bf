#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context. It keeps the Viewport (window points and
// drawable pixels) up to date as the window is resized; the owner hands the drawable size on to the
// engine's Screen.
#include <memory>
#include <string>

#include "render/Viewport.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
    enum class Mode { Windowed, Fullscreen };
    Mode mode = Mode::Windowed;
    int width = 1280;  // windowed size in window points; fullscreen takes the desktop's
    int height = 720;
    bool vsync = true;
    std::string title = "Shooter";
};

class Window {
public:
    // Starts SDL's video and opens the window; none, with the reason in `error`, when there is no
    // display or no OpenGL 3.3 context to be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the window's two sizes again (after a resize event); true when they changed.
    bool RefreshViewport();
    const Viewport& viewport() const { return viewport_; }
    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    void Swap();

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    Viewport viewport_;
};

}  // namespace render
