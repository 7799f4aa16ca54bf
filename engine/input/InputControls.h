#pragma once
// The controls the engine knows and the paths that name them.
//
// A path names a device and a control on it: "<Keyboard>/r", "<Mouse>/leftButton",
// "<Touchscreen>/primaryTouch/delta". <Pointer> stands for every pointing device, so
// "<Pointer>/delta" names both the mouse's movement and the primary touch's. Paths compare
// without regard to case, as people write them both ways in data.
//
// A control is an index into the device state: the keyboard keys first (in KeyCode order), then
// the fixed controls below.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ControlType { Button, Vector2 };

// Keys for legacy polling and for scripted input. The mouse buttons come last: legacy polling
// asks for them like keys.
// clang-format off
enum class KeyCode : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Tab, Space, Return, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
};
// clang-format on

// A path that names no control, or a control of the wrong kind for its use. The message quotes
// the path and says what is wrong with it.
class InputPathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace controls {

inline constexpr int kKeyboardKeys = static_cast<int>(KeyCode::F12) + 1;
inline constexpr int kAnyKey = kKeyboardKeys;  // held while any keyboard key is
inline constexpr int kMouseLeft = kAnyKey + 1;
inline constexpr int kMouseRight = kMouseLeft + 1;
inline constexpr int kMouseMiddle = kMouseRight + 1;
inline constexpr int kMousePosition = kMouseMiddle + 1;
inline constexpr int kMouseDelta = kMousePosition + 1;
inline constexpr int kMouseScroll = kMouseDelta + 1;
inline constexpr int kTouchPress = kMouseScroll + 1;    // the primary touch is down
inline constexpr int kTouchPosition = kTouchPress + 1;  // where the primary touch is
inline constexpr int kTouchDelta = kTouchPosition + 1;  // how far the primary touch moved this frame
inline constexpr int kCount = kTouchDelta + 1;

// The control of a key or mouse button.
int Of(KeyCode key);

// The canonical path ("<Keyboard>/r"); empty for an index out of range.
std::string_view Path(int control);
ControlType TypeOf(int control);
// Movement and scroll: they add up over a frame and fall back to zero in a frame without any.
bool IsDelta(int control);

// Every control the path names (two for the <Pointer> paths). Throws InputPathError for a path
// that names none, saying which part is unknown.
std::vector<int> Resolve(std::string_view path);
// Exactly one control of the given type: for scripted events, which must say which device acted.
int ResolveOne(std::string_view path, ControlType type);

}  // namespace controls
}  // namespace engine
