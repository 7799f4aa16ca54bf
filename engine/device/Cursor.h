#pragma once
// The mouse cursor of the game's window: whether it is held in the window's centre (a locked cursor
// reports only movement) or confined to the window, and whether it is drawn. One per engine
// (Engine::cursor()). The window front end applies it; headless runs and tests only keep it. Not
// synchronised: main thread only.

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    CursorLockMode lockState() const noexcept { return lockState_; }
    void SetLockState(CursorLockMode mode) noexcept { lockState_ = mode; }
    bool visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }

    // Free and visible, as at start.
    void Reset() noexcept { *this = Cursor{}; }

private:
    CursorLockMode lockState_ = CursorLockMode::None;
    bool visible_ = true;
};

}  // namespace engine
