#pragma once
// The mouse cursor of the game's window: whether it is held in the window's centre (a locked cursor
// reports only movement) or confined to the window, and whether it is drawn. The window front end
// applies it; headless runs and tests only keep it. Not synchronised: main thread only.

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    Cursor() = delete;

    static CursorLockMode lockState() noexcept;
    static void SetLockState(CursorLockMode mode) noexcept;
    static bool visible() noexcept;
    static void SetVisible(bool visible) noexcept;

    // Free and visible, as at start.
    static void Reset() noexcept;
};

}  // namespace engine
