/*
 * Applies device events to a table of control values once per frame and answers polling from it.
 * ApplyQueuedEvents drives the step: Apply sorts an event by its kind, and SetButton, AddDelta and
 * ApplyTouch change controls through SetControl, which stores the value and then tells the
 * control's listeners. Presses and releases are kept as update numbers and compared with the
 * current one, so they lapse without clearing when the counter rises. For that reason the counter
 * has to go up before any of the frame's events are applied.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/core/Errors.h"
#include "engine/input/InputAction.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr float kMouseAxisPerPixel = 0.1f;
constexpr float kScrollAxisPerNotch = 0.1f;

// A lifted touch stays listed until the next BeginUpdate, so code that wants fingers still down
// has to filter with this.
bool Active(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

struct NamedButton {
    std::string_view name;
    std::array<KeyCode, 2> keys;
    // How many of `keys` are in use; a one-key entry leaves a zero-filled second slot that must
    // not be read.
    std::size_t count;
};

// The keys of a named button; unknown names throw, as a button nobody set up is a bug.
std::span<const KeyCode> ButtonKeys(std::string_view name) {
    // Static, because the returned span points into it and outlives the call.
    static constexpr NamedButton table[] = {
        {"Fire1", {KeyCode::Mouse0, KeyCode::LeftControl}, 2},
        {"Fire2", {KeyCode::Mouse1, KeyCode::LeftAlt}, 2},
        {"Fire3", {KeyCode::Mouse2, KeyCode::LeftShift}, 2},
        {"Jump", {KeyCode::Space}, 1},
        {"Submit", {KeyCode::Return}, 1},
        {"Cancel", {KeyCode::Escape}, 1},
    };
    for (const NamedButton& b : table)
        if (b.name == name) return std::span<const KeyCode>(b.keys.data(), b.count);
    throw std::invalid_argument("Input button '" + std::string(name) + "' is not set up");
}

int MouseButtonControl(int button) {
    switch (button) {
        case 0: return controls::kMouseLeft;
        case 1: return controls::kMouseRight;
        case 2: return controls::kMouseMiddle;
        default: throw std::invalid_argument("Input: no mouse button " + std::to_string(button));
    }
}

}  // namespace

// Drops the action, matched by address, from every control and from the waiting initial checks.
// SetControl walks a copy of its list, so a handler may cause this call while listeners are being
// told.
void detail::InputCore::Unlisten(const InputAction& action) {
    auto mine = [&action](const Listener& l) { return l.action == &action; };
    for (auto& list : listeners) std::erase_if(list, mine);
    std::erase_if(initialChecks, mine);
}

Input::Input() : core_(std::make_shared<detail::InputCore>()) {}
Input::~Input() = default;

// ---- Polling ---------------------------------------------------------------

Vector2 Input::ReadControl(int control) const {
    if (control < 0 || control >= controls::kCount) return Vector2{};
    return core_->controls[static_cast<std::size_t>(control)].value;
}

bool Input::IsControlPressed(int control) const { return ReadControl(control).x >= InputAction::kPressPoint; }

// Compares stamps rather than the current value, so a button pressed and released within one frame
// reads true here and in WasControlReleasedThisFrame, though it is no longer held.
bool Input::WasControlPressedThisFrame(int control) const {
    if (control < 0 || control >= controls::kCount) return false;
    return core_->controls[static_cast<std::size_t>(control)].pressedAt == core_->update;
}

bool Input::WasControlReleasedThisFrame(int control) const {
    if (control < 0 || control >= controls::kCount) return false;
    return core_->controls[static_cast<std::size_t>(control)].releasedAt == core_->update;
}

bool Input::GetKey(KeyCode key) const { return IsControlPressed(controls::Of(key)); }
bool Input::GetKeyDown(KeyCode key) const { return WasControlPressedThisFrame(controls::Of(key)); }
bool Input::GetKeyUp(KeyCode key) const { return WasControlReleasedThisFrame(controls::Of(key)); }
bool Input::GetMouseButton(int button) const { return IsControlPressed(MouseButtonControl(button)); }
bool Input::GetMouseButtonDown(int button) const { return WasControlPressedThisFrame(MouseButtonControl(button)); }
bool Input::GetMouseButtonUp(int button) const { return WasControlReleasedThisFrame(MouseButtonControl(button)); }

// `keysDown_` counts keyboard keys only, so the mouse buttons are asked separately.
bool Input::anyKey() const { return keysDown_ > 0 || GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2); }

bool Input::anyKeyDown() const { return anyKeyDownAt_ == core_->update; }

bool Input::GetButton(std::string_view name) const {
    const auto keys = ButtonKeys(name);
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
}

// Each key counts on its own: with LeftControl held, a click of the left mouse button reports
// "Fire1" down again.
bool Input::GetButtonDown(std::string_view name) const {
    const auto keys = ButtonKeys(name);
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKeyDown(k); });
}

bool Input::GetButtonUp(std::string_view name) const {
    const auto keys = ButtonKeys(name);
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKeyUp(k); });
}

// Opposite keys cancel and two keys for one side do not add up: D with RightArrow gives 1, D with
// A gives 0. For the mouse, 12 pixels to the right in a frame give "Mouse X" 1.2.
float Input::GetAxis(std::string_view name) const {
    auto keys = [this](std::initializer_list<KeyCode> plus, std::initializer_list<KeyCode> minus) {
        auto held = [this](std::initializer_list<KeyCode> ks) {
            return std::any_of(ks.begin(), ks.end(), [this](KeyCode k) { return GetKey(k); });
        };
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    if (name == "Mouse X") return ReadControl(controls::kMouseDelta).x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return ReadControl(controls::kMouseDelta).y * kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel") return ReadControl(controls::kMouseScroll).y * kScrollAxisPerNotch;
    if (name == "Horizontal") return keys({KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow});
    if (name == "Vertical") return keys({KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow});
    throw std::invalid_argument("Input axis '" + std::string(name) + "' is not set up");
}

// ---- Sources and the frame step ---------------------------------------------

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

// Removes every entry for this source, so one added twice is gone after a single call.
void Input::RemoveSource(const InputSource* source) {
    std::erase_if(sources_, [source](const std::shared_ptr<InputSource>& s) { return s.get() == source; });
}

void Input::ApplyQueuedEvents() {
    ++core_->update;
    BeginUpdate();
    RunInitialStateChecks();

    std::vector<InputEvent> polled;
    const auto sources = sources_;  // a source may remove itself while polled
    for (const auto& source : sources) Guarded("an input source", [&] { source->Poll(core_->update, polled); });
    // Polled events go behind those already queued since the last frame, so scripted input is
    // applied before this frame's device input.
    for (const InputEvent& e : polled) queued_.emplace_back(e);

    // The queue is emptied before anything runs: an event queued by a handler lands in the fresh
    // list and waits for the next frame, instead of growing the list being walked.
    auto events = std::move(queued_);
    queued_.clear();
    for (auto& item : events) {
        if (auto* fn = std::get_if<std::function<void()>>(&item))
            Guarded("an input event", *fn);
        else
            Guarded("an input event", [&] { Apply(std::get<InputEvent>(item)); });
    }
    EndUpdate();
}

// Drops touches that lifted last frame and rests the others. Movement controls only lose their
// flag here; their values stand until a new event replaces them or EndUpdate zeroes them.
void Input::BeginUpdate() {
    std::erase_if(touches_, [](const Touch& t) { return !Active(t); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    for (auto& c : core_->controls) c.movedThisFrame = false;
}

// Runs before the frame's events, so the checks see controls as the last frame left them. The list
// is taken out first, and a check added by a callback waits for the next update.
void Input::RunInitialStateChecks() {
    auto checks = std::move(core_->initialChecks);
    core_->initialChecks.clear();
    for (const auto& l : checks)
        if (!l.alive.expired()) Guarded("an input callback", [&] { l.action->RunInitialStateCheck(); });
}

void Input::EndUpdate() {
    // Movement and scroll last one frame: a frame without any brings them back to zero.
    for (int c = 0; c < controls::kCount; ++c) {
        if (!controls::IsDelta(c)) continue;
        const auto& state = core_->controls[static_cast<std::size_t>(c)];
        if (!state.movedThisFrame && (state.value.x != 0.0f || state.value.y != 0.0f))
            Guarded("an input event", [&] { SetControl(c, Vector2{}); });
    }
}

// ---- Applying events -------------------------------------------------------

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Button: SetButton(event.control, event.pressed); break;
        case InputEvent::Kind::MouseMove: {
            const Vector2 previous = ReadControl(controls::kMousePosition);
            // The first report has no earlier position to measure from, so it counts as no
            // movement rather than a jump from (0, 0). After that, going from (100, 50) to (103,
            // 50) gives (3, 0).
            const Vector2 delta = mousePresent_ ? event.vector - previous : Vector2{};
            mousePresent_ = true;
            mouse_ = Vector3(event.vector.x, event.vector.y, 0.0f);
            pointer_ = event.vector;
            // Position goes before movement, so a handler of the delta already reads the new
            // position.
            SetControl(controls::kMousePosition, event.vector);
            if (delta.x != 0.0f || delta.y != 0.0f) AddDelta(controls::kMouseDelta, delta);
            break;
        }
        case InputEvent::Kind::MouseDelta:
            mousePresent_ = true;
            AddDelta(controls::kMouseDelta, event.vector);
            break;
        case InputEvent::Kind::Scroll:
            mousePresent_ = true;
            AddDelta(controls::kMouseScroll, event.vector);
            break;
        case InputEvent::Kind::Touch: ApplyTouch(event); break;
    }
}

// Takes a press or release through the edge stamps, the key count and the any-key control. Only
// real changes get past the first check, which keeps `keysDown_` in balance when a key repeats.
void Input::SetButton(int control, bool pressed) {
    const bool was = IsControlPressed(control);
    if (was == pressed) return;  // key repeat and doubled events change nothing
    if (control == controls::kMouseLeft || control == controls::kMouseRight || control == controls::kMouseMiddle)
        mousePresent_ = true;
    const bool isKey = control < controls::kKeyboardKeys;
    if (isKey) keysDown_ += pressed ? 1 : -1;
    if (pressed && (isKey || control == controls::kMouseLeft || control == controls::kMouseRight ||
                    control == controls::kMouseMiddle))
        anyKeyDownAt_ = core_->update;
    SetControl(control, Vector2(pressed ? 1.0f : 0.0f, 0.0f));
    // Changes only with the first key down and the last key up. Press A, then B: the count goes 1,
    // 2 and this control stays at 1; release both and it drops to 0 with the second.
    if (isKey) SetControl(controls::kAnyKey, Vector2(keysDown_ > 0 ? 1.0f : 0.0f, 0.0f));
}

void Input::AddDelta(int control, Vector2 delta) {
    auto& state = core_->controls[static_cast<std::size_t>(control)];
    // The frame's first movement replaces last frame's value and later ones add to it: after a
    // frame that ended at 5, events of 2 and 3 read 2, then 5.
    const Vector2 value = state.movedThisFrame ? state.value + delta : delta;
    state.movedThisFrame = true;
    // Fresh movement counts even when it equals last frame's.
    SetControl(control, value, true);
}

// Stores a value, stamps a button's edge when x crosses the press point, and calls the listeners.
// An unchanged value is dropped unless `force` is set, and listeners are passed that flag.
void Input::SetControl(int control, Vector2 value, bool force) {
    auto& state = core_->controls[static_cast<std::size_t>(control)];
    if (!force && state.value.x == value.x && state.value.y == value.y) return;
    if (controls::TypeOf(control) == ControlType::Button) {
        const bool was = state.value.x >= InputAction::kPressPoint;
        const bool now = value.x >= InputAction::kPressPoint;
        if (!was && now) state.pressedAt = core_->update;
        if (was && !now) state.releasedAt = core_->update;
    }
    // Stored before the listeners run, so a handler that polls the control sees the new value.
    state.value = value;

    // The actions enabled when the change came hear it, in the order they were enabled; one
    // disabled or destroyed by an earlier handler is skipped.
    const auto listeners = core_->listeners[static_cast<std::size_t>(control)];
    for (const auto& l : listeners) {
        if (l.alive.expired()) continue;
        l.action->OnControlChanged(control, force);
    }
}

// Keeps the touch list for every finger, but moves the pointer and the touch controls only for the
// primary one. The search skips lifted entries, so a finger may lift and come down again within
// one frame.
void Input::ApplyTouch(const InputEvent& event) {
    const int finger = event.fingerId;
    const Vector2 at = event.vector;
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [finger](const Touch& t) { return t.fingerId == finger && Active(t); });

    if (event.phase == TouchPhase::Began) {
        if (found != touches_.end()) {
            Log::Warning("Input: finger {} went down while already down; the event is ignored", finger);
            return;
        }
        std::erase_if(touches_, [finger](const Touch& t) { return t.fingerId == finger; });  // lifted this frame
        // Say finger 0 is primary and finger 1 joins it. When 0 lifts, 1 does not take over, and a
        // finger 2 landing while 1 is down is not primary either.
        const bool first = std::none_of(touches_.begin(), touches_.end(), Active);
        touches_.emplace_back(finger, at, TouchPhase::Began);
        mouse_ = Vector3(at.x, at.y, 0.0f);
        // A new primary touch only once every finger is up, so a second finger never takes over.
        if (first) {
            primaryFinger_ = finger;
            pointer_ = at;
            // The position is set before the press, so a press handler reads where the finger
            // landed.
            SetControl(controls::kTouchPosition, at);
            SetButton(controls::kTouchPress, true);
        }
        return;
    }

    if (found == touches_.end()) {
        Log::Warning("Input: touch event for finger {}, which is not down; the event is ignored", finger);
        return;
    }
    const Vector2 delta = at - found->position;
    // Summed over the frame, since several events for one finger can arrive in it.
    found->deltaPosition += delta;
    found->position = at;
    // A finger that lands and moves in the same frame keeps Began, so polling code does not miss
    // the landing. Lifting does override it: down and up in one frame shows only the final phase.
    if (event.phase == TouchPhase::Moved && found->phase != TouchPhase::Began) found->phase = TouchPhase::Moved;
    const bool lifted = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled;
    if (lifted) found->phase = event.phase;
    mouse_ = Vector3(at.x, at.y, 0.0f);

    // The list is done with before the controls change: a handler may replace it.
    if (primaryFinger_ != finger) return;
    pointer_ = at;
    SetControl(controls::kTouchPosition, at);
    if (delta.x != 0.0f || delta.y != 0.0f) AddDelta(controls::kTouchDelta, delta);
    // The release comes last, so its handlers see the final position and movement. With no primary
    // finger left, the next finger to land on an empty screen becomes it.
    if (lifted) {
        primaryFinger_.reset();
        SetButton(controls::kTouchPress, false);
    }
}

}  // namespace engine
