/*
 * Opens the game's window with its OpenGL context, or gives a reason why it can't. Open checks for
 * a display, starts SDL's video, then creates window and context on a Window object whose
 * destructor undoes whatever was reached. The sizes are read once before Open returns, and again
 * when the owner calls RefreshViewport.
 */
#include "render/window/Window.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

namespace render {

namespace {

// A display to open the window on. Without one SDL falls back to drawing off screen, where nobody
// sees the game (and probing for Wayland prints its own complaints), so that counts as none unless
// SDL_VIDEODRIVER asks for a driver by name.
bool DisplayThere() {
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!DisplayThere()) {
        error = "no display found";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("no display found ({})", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Starting video can succeed on a driver that shows nothing. Unless SDL_VIDEODRIVER is set,
    // that is an error here too, and video is stopped by hand because no Window exists yet to do
    // it.
    if (!std::getenv("SDL_VIDEODRIVER") && driver &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = fmt::format("no display found (SDL fell back to its {} driver)", driver);
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor stops the video
    // subsystem started above.
    std::unique_ptr<Window> window(new Window());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.mode == WindowOptions::Mode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        error = fmt::format("the window could not be opened ({})", SDL_GetError());
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = fmt::format("no OpenGL 3.3 context ({})", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // A driver without vsync still runs, unpaced by the swap.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    window->RefreshViewport();
    return window;
}

Window::~Window() {
    // The context goes before its window, and both before video stops. Either may be null when
    // Open failed halfway.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::RefreshViewport() {
    Viewport next;
    SDL_GetWindowSize(window_, &next.windowWidth, &next.windowHeight);
    SDL_GL_GetDrawableSize(window_, &next.drawableWidth, &next.drawableHeight);
    // The drawable size is compared as well, since a move to a display of another pixel density
    // can change it while the window points stay the same.
    const bool changed = next.windowWidth != viewport_.windowWidth || next.windowHeight != viewport_.windowHeight ||
                         next.drawableWidth != viewport_.drawableWidth ||
                         next.drawableHeight != viewport_.drawableHeight;
    viewport_ = next;
    return changed;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace render
