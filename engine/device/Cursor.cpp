/*
 * Keeps lock mode and visibility in one function-local static that the accessors read and write
 * directly. Reset assigns a fresh state, so the member initialisers below are what decide its
 * defaults.
 */
#include "engine/device/Cursor.h"

namespace engine {
namespace {
struct CursorState {
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

CursorState& Current() noexcept {
    static CursorState state;
    return state;
}
}  // namespace

CursorLockMode Cursor::lockState() noexcept { return Current().lockState; }
void Cursor::SetLockState(CursorLockMode mode) noexcept { Current().lockState = mode; }
bool Cursor::visible() noexcept { return Current().visible; }
void Cursor::SetVisible(bool visible) noexcept { Current().visible = visible; }
void Cursor::Reset() noexcept { Current() = CursorState{}; }

}  // namespace engine
