/*
 * Translates control paths into the integer indices the engine uses for controls, and back,
 * through a single table built on first use. Resolve lower-cases the path and looks it up whole;
 * it takes the path apart only after a miss, to word the error. ResolveOne builds on Resolve and
 * narrows the answer to one control of the wanted type. Path, TypeOf and IsDelta go the other way,
 * from an index to its name or the nature of its value. The table is not changed once built, so
 * lookups need no order of calls.
 */
#include "engine/input/InputControls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace engine::controls {
namespace {

// In KeyCode order.
// clang-format off
constexpr std::array<std::string_view, kKeyboardKeys> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "escape", "tab", "space", "enter", "backspace", "delete",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// clang-format on

std::string Lower(std::string_view s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a byte above 0x7F can be negative as a plain char.
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Maps both ways: paths gives one name per index, byLowerPath gives one or more indices per
// spelling. A new control needs an Add so that Path can name it; a further spelling needs just an
// Alias.
struct Table {
    std::vector<std::string> paths;                       // canonical, by control
    std::map<std::string, std::vector<int>> byLowerPath;  // every accepted spelling
    std::map<std::string, std::string> layouts;           // lower-case name -> as written

    void Add(int control, std::string path) {
        // Must come before the next line, which moves the string out of path.
        byLowerPath[Lower(path)].push_back(control);
        paths[static_cast<std::size_t>(control)] = std::move(path);
    }
    // Replaces whatever the spelling stood for and leaves paths alone, so Path keeps answering the
    // name given to Add and not the alias.
    void Alias(std::string_view path, std::vector<int> targets) { byLowerPath[Lower(path)] = std::move(targets); }

    Table() {
        // Add writes by index, so the vector needs its full size first.
        paths.resize(kCount);
        for (std::string_view layout : {"Keyboard", "Mouse", "Touchscreen", "Pointer"})
            layouts[Lower(layout)] = std::string(layout);
        // The position in kKeyNames is the control index and the KeyCode value at once: "r" is at
        // 17, KeyCode::R is 17, and control 17 becomes "<Keyboard>/r". A key put into one list but
        // not at the same place in the other would shift the names after it.
        for (int k = 0; k < kKeyboardKeys; ++k)
            Add(k, "<Keyboard>/" + std::string(kKeyNames[static_cast<std::size_t>(k)]));
        Add(kAnyKey, "<Keyboard>/anyKey");
        Add(kMouseLeft, "<Mouse>/leftButton");
        Add(kMouseRight, "<Mouse>/rightButton");
        Add(kMouseMiddle, "<Mouse>/middleButton");
        Add(kMousePosition, "<Mouse>/position");
        Add(kMouseDelta, "<Mouse>/delta");
        Add(kMouseScroll, "<Mouse>/scroll");
        Add(kTouchPress, "<Touchscreen>/press");
        Add(kTouchPosition, "<Touchscreen>/position");
        Add(kTouchDelta, "<Touchscreen>/delta");
        // A mouse is a pointer whose press is its left button; the touch screen's own press,
        // position and delta are those of its primary touch.
        Alias("<Mouse>/press", {kMouseLeft});
        Alias("<Touchscreen>/primaryTouch/press", {kTouchPress});
        Alias("<Touchscreen>/primaryTouch/position", {kTouchPosition});
        Alias("<Touchscreen>/primaryTouch/delta", {kTouchDelta});
        // These spellings carry two controls each, so Resolve returns both and ResolveOne refuses
        // them.
        Alias("<Pointer>/press", {kMouseLeft, kTouchPress});
        Alias("<Pointer>/position", {kMousePosition, kTouchPosition});
        Alias("<Pointer>/delta", {kMouseDelta, kTouchDelta});
    }
};

// A function-local static is built on the first call, and C++ makes that initialization
// thread-safe. It also keeps the table usable from other files' static initializers.
const Table& Controls() {
    static const Table table;
    return table;
}

std::string Quoted(std::string_view path) { return "'" + std::string(path) + "'"; }

}  // namespace

int Of(KeyCode key) {
    // Keys share their number with their control, but the mouse buttons do not, because kAnyKey
    // sits between them. KeyCode::Mouse0 is 64, which as a control is kAnyKey, while kMouseLeft is
    // 65; a plain cast would therefore be off by one.
    switch (key) {
        case KeyCode::Mouse0: return kMouseLeft;
        case KeyCode::Mouse1: return kMouseRight;
        case KeyCode::Mouse2: return kMouseMiddle;
        default: return static_cast<int>(key);
    }
}

std::string_view Path(int control) {
    // The returned view points into the static table, so it stays valid after the call.
    if (control < 0 || control >= kCount) return {};
    return Controls().paths[static_cast<std::size_t>(control)];
}

ControlType TypeOf(int control) {
    switch (control) {
        case kMousePosition:
        case kMouseDelta:
        case kMouseScroll:
        case kTouchPosition:
        case kTouchDelta: return ControlType::Vector2;
        // Covers the keys, kAnyKey, the mouse buttons and kTouchPress, but also any number out of
        // range. Callers holding an unchecked index must test its range themselves, as
        // InputEvent::Button does.
        default: return ControlType::Button;
    }
}

bool IsDelta(int control) { return control == kMouseDelta || control == kMouseScroll || control == kTouchDelta; }

std::vector<int> Resolve(std::string_view path) {
    const Table& table = Controls();
    if (auto it = table.byLowerPath.find(Lower(path)); it != table.byLowerPath.end()) return it->second;

    // Say which part is wrong, so a typo in a data file is found at a glance.
    const auto close = path.find('>');
    // The empty test has to come first, since front() on an empty view is undefined.
    if (path.empty() || path.front() != '<' || close == std::string_view::npos)
        throw InputPathError("control path " + Quoted(path) + " does not start with a device such as <Keyboard>");
    // Takes the text between the brackets: in "<Mouse>/foo" close is 6, so substr(1, 5) gives
    // "Mouse".
    const std::string_view layout = path.substr(1, close - 1);
    const auto known = table.layouts.find(Lower(layout));
    if (known == table.layouts.end())
        throw InputPathError("control path " + Quoted(path) + ": unknown device <" + std::string(layout) +
                             "> (known: <Keyboard>, <Mouse>, <Touchscreen>, <Pointer>)");
    std::string_view control = path.substr(close + 1);
    // Drops the slash so that the message quotes 'foo' and not '/foo'. A bare "<Mouse>" ends up
    // with an empty quoted name.
    if (!control.empty() && control.front() == '/') control.remove_prefix(1);
    throw InputPathError("control path " + Quoted(path) + ": <" + known->second + "> has no control " +
                         Quoted(control));
}

int ResolveOne(std::string_view path, ControlType type) {
    const std::vector<int> found = Resolve(path);
    // Resolve throws instead of returning an empty list, so a size other than one means several
    // controls.
    if (found.size() != 1)
        throw InputPathError("control path " + Quoted(path) + " names more than one device; name the device itself");
    if (TypeOf(found.front()) != type)
        throw InputPathError("control path " + Quoted(path) + " is not a " +
                             (type == ControlType::Button ? "button" : "2D vector") + " control");
    return found.front();
}

}  // namespace engine::controls
