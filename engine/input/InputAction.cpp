/*
 * Turns changes of input controls into the started, performed and canceled callbacks of an action.
 * AddBinding resolves paths to control indices and Enable registers the action on those controls
 * in the shared InputCore, after which OnControlChanged picks the driving control and decides by
 * action type what to raise. Phases pass through Raise, which stores phase and value before it
 * calls the handlers; cancellation goes through CancelNow, which afterwards settles the resting
 * phase. A handler may disable or destroy the action, so code that follows a callback checks first
 * whether it may still touch members.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionMap.h"

namespace engine {
namespace {

// The size test comes first because this form of std::equal reads as many characters from b as a
// has. The casts matter since std::tolower is undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Brings both kinds of control to one scale, so they can be compared with each other and with
// kPressPoint: a stick at (0.3, 0.4) has magnitude 0.5 and counts as much as a button at 0.5.
float Actuation(const detail::InputCore& core, int control) {
    const Vector2 v = core.controls[static_cast<std::size_t>(control)].value;
    return controls::TypeOf(control) == ControlType::Button ? v.x : v.magnitude();
}

std::any ValueOf(const detail::InputCore& core, int control) {
    const Vector2 v = core.controls[static_cast<std::size_t>(control)].value;
    if (controls::TypeOf(control) == ControlType::Button) return v.x;
    return v;
}

// A negative index means code raised the phase and no control did, so there is no type to choose a
// default from. The literal is 0.0f because any_cast<float> would not find a double.
std::any DefaultOf(int control) {
    if (control < 0) return {};
    if (controls::TypeOf(control) == ControlType::Button) return 0.0f;
    return Vector2{};
}

// Exact comparison: a value action reports every change, however small.
bool SameValue(const std::any& a, const std::any& b) {
    if (const float* x = std::any_cast<float>(&a))
        if (const float* y = std::any_cast<float>(&b)) return *x == *y;
    if (const Vector2* x = std::any_cast<Vector2>(&a))
        if (const Vector2* y = std::any_cast<Vector2>(&b)) return x->x == y->x && x->y == y->y;
    // Empty or differently typed values count as different, as when the driver changes from a
    // button to a stick.
    return false;
}

bool Accepts(InputControlType expected, int control) {
    switch (expected) {
        case InputControlType::Any: return true;
        case InputControlType::Button: return controls::TypeOf(control) == ControlType::Button;
        case InputControlType::Vector2: return controls::TypeOf(control) == ControlType::Vector2;
    }
    return false;
}

}  // namespace

std::string_view ToString(InputActionType type) {
    switch (type) {
        case InputActionType::Value: return "Value";
        case InputActionType::Button: return "Button";
        case InputActionType::PassThrough: return "PassThrough";
    }
    return "?";
}

std::string_view ToString(InputControlType type) {
    switch (type) {
        case InputControlType::Any: return "";
        case InputControlType::Button: return "Button";
        case InputControlType::Vector2: return "Vector2";
    }
    return "?";
}

bool TryParse(std::string_view text, InputActionType& out) {
    // Comparing with ToString keeps the spellings in one place. On failure out keeps what it held.
    for (InputActionType t : {InputActionType::Value, InputActionType::Button, InputActionType::PassThrough})
        if (SameText(text, ToString(t))) {
            out = t;
            return true;
        }
    return false;
}

bool TryParse(std::string_view text, InputControlType& out) {
    for (InputControlType t : {InputControlType::Any, InputControlType::Button, InputControlType::Vector2})
        if (SameText(text, ToString(t))) {
            out = t;
            return true;
        }
    return false;
}

InputAction::InputAction(std::string name, InputActionType type, InputControlType expectedControlType,
                         bool initialStateCheck)
    : name_(std::move(name)), type_(type), expected_(expectedControlType), initialStateCheck_(initialStateCheck) {}

// Destruction unregisters the action but raises no canceled. The core is held weakly, so it may
// already be gone, and then there is no listener list to leave.
InputAction::~InputAction() {
    if (auto core = core_.lock(); core && enabled_) core->Unlisten(*this);
}

// The binding is built aside and appended only once its path resolved and every control was
// accepted, so a throw leaves the action as it was.
InputAction& InputAction::AddBinding(std::string path, std::string id, std::string name) {
    InputBinding binding;
    if (!path.empty()) {
        try {
            binding.controls = controls::Resolve(path);
        } catch (const InputPathError& e) {
            throw InputPathError("action '" + name_ + "': " + e.what());
        }
        for (int control : binding.controls)
            if (!Accepts(expected_, control))
                throw InputPathError("action '" + name_ + "': '" + path + "' is a " +
                                     (controls::TypeOf(control) == ControlType::Button ? "button" : "2D vector") +
                                     " control but the action expects " + std::string(ToString(expected_)));
    }
    binding.path = std::move(path);
    binding.id = std::move(id);
    binding.name = std::move(name);
    binding.action = name_;
    bindings_.push_back(std::move(binding));
    // Enable registers only the bindings present at that moment; one added later has to be
    // registered here.
    if (enabled_)
        if (auto core = core_.lock()) Listen(*core, bindings_.back());
    return *this;
}

void InputAction::Listen(detail::InputCore& core, const InputBinding& binding) {
    for (int control : binding.controls) {
        auto& list = core.listeners[static_cast<std::size_t>(control)];
        // Two bindings can resolve to the same control. One entry per action keeps a single change
        // from being delivered twice.
        const bool already = std::any_of(list.begin(), list.end(), [this](const auto& l) { return l.action == this; });
        if (!already) list.push_back({this, alive_});
    }
}

// Both checks precede the first assignment, so a throw leaves the action disabled. Enabling twice
// changes nothing, and an action in progress keeps its phase.
void InputAction::Enable() {
    if (enabled_) return;
    if (map_ && map_->disposed()) throw std::logic_error("InputAction '" + name_ + "': its map was disposed");
    Engine* engine = Engine::TryCurrent();
    if (!engine) throw std::logic_error("InputAction '" + name_ + "': Enable needs a running engine");
    std::shared_ptr<detail::InputCore> core = engine->input().core_;
    core_ = core;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    value_.reset();
    activeControl_ = -1;
    abovePressPoint_ = false;
    for (const InputBinding& b : bindings_) Listen(*core, b);
    // The check is only queued here, so Enable itself raises no callback. The alive token goes
    // along because the action may be destroyed before the queue is worked off.
    if (initialStateCheck_) core->initialChecks.push_back({this, alive_});
}

// enabled_ is cleared before canceled is raised, so handlers see a disabled action and may enable
// it again. Returning right after CancelNow keeps the last two lines from overwriting that new
// state or touching a destroyed action. releasedAt_ is not stamped, so disabling a held action
// does not read as a release.
void InputAction::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    if (auto core = core_.lock()) core->Unlisten(*this);
    abovePressPoint_ = false;
    if (IsInProgress()) {
        CancelNow(DefaultOf(activeControl_));  // leaves the phase at Disabled unless a handler re-enabled it
        return;
    }
    phase_ = InputActionPhase::Disabled;
    value_.reset();
}

// Reads the controls as they are now, not abovePressPoint_, so a button held since before Enable
// counts even though no change has reached the action.
bool InputAction::IsPressed() const {
    auto core = core_.lock();
    if (!enabled_ || !core) return false;
    for (const InputBinding& b : bindings_)
        for (int control : b.controls)
            if (Actuation(*core, control) >= kPressPoint) return true;
    return false;
}

int64_t InputAction::CurrentUpdate() const {
    if (auto core = core_.lock()) return core->update;
    if (Engine* engine = Engine::TryCurrent()) return engine->input().updateCount();
    return -1;
}

// The test against zero is needed because -1 stands both for "never happened" and for "no update
// counter"; without it the two would compare equal.
bool InputAction::Stamped(int64_t at) const { return at >= 0 && at == CurrentUpdate(); }
bool InputAction::WasPressedThisFrame() const { return Stamped(pressedAt_); }
bool InputAction::WasReleasedThisFrame() const { return Stamped(releasedAt_); }
bool InputAction::WasPerformedThisFrame() const { return Stamped(performedAt_); }

void InputAction::ThrowValueType(const std::type_info& asked) const {
    throw std::invalid_argument("InputAction '" + name_ + "': its value is a " + ShortTypeName(value_.type()) +
                                ", not a " + ShortTypeName(asked));
}

void InputAction::OnControlChanged(int control, bool force) {
    auto core = core_.lock();
    if (!core || !enabled_) return;

    // The bound control with the largest actuation drives the action; on a tie, the one that moved.
    int driver = -1;
    // Starting below zero lets a control at rest become the driver, so a release with everything
    // at 0 still finds one, and the tie rule gives it to the control that moved. With a stick at
    // 0.4 and a button at 1, the button drives even when the stick moved.
    float actuation = -1.0f;
    for (const InputBinding& b : bindings_)
        for (int c : b.controls) {
            const float a = Actuation(*core, c);
            if (a > actuation || (a == actuation && c == control)) {
                driver = c;
                actuation = a;
            }
        }
    if (driver < 0) return;

    const int64_t now = core->update;
    // Stamps crossings only: going 0.3, 0.6, 0.9, 0.4 records a press at 0.6 and a release at 0.4.
    // This runs for all action types and before any callback, so handlers already see the new
    // readings.
    if (!abovePressPoint_ && actuation >= kPressPoint) {
        abovePressPoint_ = true;
        pressedAt_ = now;
    } else if (abovePressPoint_ && actuation < kPressPoint) {
        abovePressPoint_ = false;
        releasedAt_ = now;
    }

    // A handler may disable or destroy this action; nothing of it is touched after that.
    const std::weak_ptr<const void> alive = alive_;
    // The value is copied into started and moved into performed, so both carry the same one. If a
    // started handler disables the action, Disable has already raised canceled and performed is
    // skipped.
    auto startThenPerform = [&](std::any value) {
        Raise(started, InputActionPhase::Started, value);
        if (alive.expired() || !enabled_) return;
        Raise(performed, InputActionPhase::Performed, std::move(value));
    };

    switch (type_) {
        // Between press and release further changes raise nothing, so value_ stays what it was at
        // the press.
        case InputActionType::Button:
            if (!IsInProgress() && actuation >= kPressPoint) {
                activeControl_ = driver;
                startThenPerform(ValueOf(*core, driver));
            } else if (IsInProgress() && actuation < kPressPoint) {
                activeControl_ = driver;
                CancelNow(DefaultOf(driver));
            }
            break;
        case InputActionType::Value:
            if (actuation > 0.0f) {
                std::any value = ValueOf(*core, driver);
                activeControl_ = driver;
                // force raises performed even for an unchanged value. Without it, a second button
                // reaching 1 while the first is at 1 becomes the active control but raises
                // nothing.
                if (!IsInProgress())
                    startThenPerform(std::move(value));
                else if (force || !SameValue(value, value_))
                    Raise(performed, InputActionPhase::Performed, std::move(value));
            } else if (IsInProgress()) {
                activeControl_ = driver;
                CancelNow(DefaultOf(driver));
            }
            break;
        // Reports the control that moved, not the driver. The phase then rests at Performed, so a
        // later Disable raises canceled.
        case InputActionType::PassThrough:
            activeControl_ = control;
            Raise(performed, InputActionPhase::Performed, ValueOf(*core, control));
            break;
    }
}

// One actuated control is enough, since OnControlChanged weighs all bindings again by itself. The
// return is also required because handlers may have destroyed the action and with it the bindings
// being walked.
void InputAction::RunInitialStateCheck() {
    auto core = core_.lock();
    if (!core || !enabled_) return;
    for (const InputBinding& b : bindings_)
        for (int control : b.controls)
            if (Actuation(*core, control) > 0.0f) {
                OnControlChanged(control, true);
                return;
            }
}

// State is stored before the handlers run, so one that queries the action sees the new phase. The
// context has its own copy of the value, which survives a handler that disables the action.
// Without an engine the time stays 0.
void InputAction::Raise(Delegate<const CallbackContext&>& handlers, InputActionPhase phase, std::any value) {
    phase_ = phase;
    value_ = value;
    if (phase == InputActionPhase::Performed) performedAt_ = CurrentUpdate();
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.value = std::move(value);
    ctx.control = controls::Path(activeControl_);
    if (Engine* engine = Engine::TryCurrent()) ctx.time = engine->time().unscaledTimeExact();
    handlers.InvokeGuarded("an input callback", ctx);
}

void InputAction::Start(std::any value) {
    activeControl_ = -1;
    Raise(started, InputActionPhase::Started, std::move(value));
}

void InputAction::Perform(std::any value) {
    activeControl_ = -1;
    Raise(performed, InputActionPhase::Performed, std::move(value));
}

// Raises canceled even when nothing is in progress, then falls back to Waiting or Disabled.
void InputAction::Cancel(std::any value) {
    activeControl_ = -1;
    CancelNow(std::move(value));
}

// Canceled lasts only while its handlers run. If the phase is something else afterwards, a handler
// has enabled, disabled or raised the action anew, and resetting would wipe that out.
void InputAction::CancelNow(std::any value) {
    const std::weak_ptr<const void> alive = alive_;
    Raise(canceled, InputActionPhase::Canceled, std::move(value));
    if (alive.expired() || phase_ != InputActionPhase::Canceled) return;
    phase_ = enabled_ ? InputActionPhase::Waiting : InputActionPhase::Disabled;
    value_.reset();
}

}  // namespace engine
