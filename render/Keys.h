#pragma once
// Keyboard keys by their place on the keyboard, as USB HID usage numbers (the numbers SDL's
// scancodes use), to the engine's keys. By place, not by letter: W, A, S and D stay where the hand
// is on any layout, as the engine's key names mean.
#include <optional>

#include "engine/input/InputControls.h"

namespace render {

// None for a key the engine does not have.
std::optional<engine::KeyCode> KeyFromUsage(int usage);

}  // namespace render
