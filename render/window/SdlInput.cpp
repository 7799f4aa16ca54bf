/*
 * Translates SDL's events into the engine's input events and the engine's cursor state back into
 * SDL calls. Handle queues into pending_, directly for keys and through mouse_ for the mouse, and
 * Poll hands that queue with the engine's vector to TakeFrame. ApplyCursor sets locked_, which
 * Handle passes along with later mouse motion.
 */
#include "render/window/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "render/Keys.h"

namespace render {

// The key table is by USB HID usage; SDL's scancodes are those numbers.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_0 == 39 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 &&
              SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RALT == 230);

namespace {

int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

SdlInputSource::SdlInputSource(bool touch) : mouse_(touch) {}

void SdlInputSource::Handle(const SDL_Event& event, const Viewport& viewport) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            const auto key = KeyFromUsage(static_cast<int>(event.key.keysym.scancode));
            if (!key) return;
            const bool down = event.type == SDL_KEYDOWN;
            const auto it = std::find(held_.begin(), held_.end(), *key);
            // Only a change of state goes on: a press of a key already in held_, or a release of
            // one that isn't, is dropped. This keeps a key in held_ at most once.
            if (down == (it != held_.end())) return;
            if (down) held_.push_back(*key);
            else held_.erase(it);
            pending_.push_back(engine::InputEvent::Key(*key, down));
            return;
        }
        case SDL_MOUSEMOTION:
            mouse_.Motion({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                          {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)}, locked_,
                          viewport, pending_);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouse_.Button(EngineButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                          {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, viewport, pending_);
            return;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its values negated, so a y of 1 is turned back into -1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mouse_.Wheel({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)},
                         pending_);
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseKeys();
                mouse_.FocusLost(pending_);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                mouse_.Left(pending_);
            }
            return;
        default: return;
    }
}

void SdlInputSource::ReleaseKeys() {
    // A key let go in another window would otherwise stay held here.
    for (engine::KeyCode key : held_) pending_.push_back(engine::InputEvent::Key(key, false));
    // With the list empty, a late key-up for one of these keys finds nothing in Handle and sends
    // no second release.
    held_.clear();
}

void SdlInputSource::ApplyCursor(const engine::Cursor& cursor) {
    const engine::CursorLockMode mode = mouse_.touch() ? engine::CursorLockMode::None : cursor.lockState();
    const bool visible = mouse_.touch() || cursor.visible();
    // SDL is called only on a change. applied_ lets the first call through even when the cursor
    // equals the defaults of lockMode_ and visible_.
    if (applied_ && mode == lockMode_ && visible == visible_) return;
    applied_ = true;
    lockMode_ = mode;
    visible_ = visible;
    locked_ = mode == engine::CursorLockMode::Locked;
    SDL_SetRelativeMouseMode(locked_ ? SDL_TRUE : SDL_FALSE);
    if (SDL_Window* window = SDL_GetKeyboardFocus())
        SDL_SetWindowGrab(window, mode == engine::CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible && !locked_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlInputSource::Poll(int64_t, std::vector<engine::InputEvent>& out) { TakeFrame(pending_, out); }

}  // namespace render
