/*
 * Turns a usage number into a key by arithmetic for the three unbroken runs and by a switch for
 * the single keys; it keeps no state, and a number in neither gives no value.
 */
#include "render/Keys.h"

namespace render {

using engine::KeyCode;

std::optional<KeyCode> KeyFromUsage(int usage) {
    // Counts on the engine's keys being consecutive within each run: usage 26 gives A plus 22,
    // which is W.
    auto offset = [](KeyCode first, int n) { return static_cast<KeyCode>(static_cast<int>(first) + n); };
    if (usage >= 4 && usage <= 29) return offset(KeyCode::A, usage - 4);
    if (usage >= 30 && usage <= 38) return offset(KeyCode::Alpha1, usage - 30);  // 1..9, then 0
    if (usage >= 58 && usage <= 69) return offset(KeyCode::F1, usage - 58);
    switch (usage) {
        case 39: return KeyCode::Alpha0;
        case 40: return KeyCode::Return;
        case 41: return KeyCode::Escape;
        case 42: return KeyCode::Backspace;
        case 43: return KeyCode::Tab;
        case 44: return KeyCode::Space;
        case 76: return KeyCode::Delete;
        case 79: return KeyCode::RightArrow;
        case 80: return KeyCode::LeftArrow;
        case 81: return KeyCode::DownArrow;
        case 82: return KeyCode::UpArrow;
        case 88: return KeyCode::Return;  // the keypad's enter
        // Usages 227 and 231 sit among these modifiers but have no case, so they give no value.
        case 224: return KeyCode::LeftControl;
        case 225: return KeyCode::LeftShift;
        case 226: return KeyCode::LeftAlt;
        case 228: return KeyCode::RightControl;
        case 229: return KeyCode::RightShift;
        case 230: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

}  // namespace render
