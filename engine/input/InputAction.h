#pragma once
// An input action: a named control whose phases raise callbacks.
//
// Bound to control paths and enabled, an action follows the controls:
//   Button       a press (any bound control at 0.5 or more) raises started then performed; the
//                release of the last one held raises canceled.
//   Value        the first non-default value raises started then performed; each later change
//                (and each frame of fresh movement) raises performed; the return to the default
//                raises canceled. With several bindings the largest actuation drives it.
//   PassThrough  every change of any bound control raises performed with that control's value.
// With the initial state check an action enabled on an already actuated control acts on it in the
// next frame's input step; without it that control counts only once it changes. Disabling an
// action in progress raises canceled; a disabled action raises nothing for the controls.
// Callbacks run inside the frame's input step; "this frame" readings last until the next one.
#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/input/InputControls.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };
enum class InputActionType { Value, Button, PassThrough };
// What the action expects its bindings to give; Any takes every control.
enum class InputControlType { Any, Button, Vector2 };

std::string_view ToString(InputActionType type);
std::string_view ToString(InputControlType type);
// Names as written in data ("Button", "Value", "PassThrough"; "Button", "Vector2", "" for Any),
// without regard to case. False for an unknown name.
bool TryParse(std::string_view text, InputActionType& out);
bool TryParse(std::string_view text, InputControlType& out);

class InputAction;
namespace detail {
struct InputCore;
}

struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;
    std::any value;            // what the control reported; ReadValue reads it back
    std::string_view control;  // path of the control that acted; empty when raised by code

    template <class T>
    T ReadValue() const {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return T{};
    }
    bool ReadValueAsButton() const {
        if (const float* v = std::any_cast<float>(&value)) return *v >= 0.5f;
        return false;
    }
};

struct InputBinding {
    std::string path;
    std::string id;
    std::string name;
    std::string action;         // the action's name
    std::vector<int> controls;  // what the path resolved to
};

class InputActionMap;

class InputAction {
public:
    static constexpr float kPressPoint = 0.5f;

    explicit InputAction(std::string name, InputActionType type = InputActionType::Button,
                         InputControlType expectedControlType = InputControlType::Any, bool initialStateCheck = false);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    InputActionType type() const { return type_; }
    InputControlType expectedControlType() const { return expected_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    // The map that owns it; none for a free-standing action.
    InputActionMap* actionMap() const { return map_; }
    // Expires with the action, so a stream over it can refuse late subscribers instead of dangling.
    std::weak_ptr<const void> aliveToken() const { return alive_; }
    InputActionPhase phase() const { return phase_; }

    // Throws InputPathError naming the action for a path that names no control, or a control of
    // another kind than the action expects. An empty path binds nothing.
    InputAction& AddBinding(std::string path, std::string id = {}, std::string name = {});
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // Needs a running engine (std::logic_error otherwise, or when the map was disposed).
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }

    // The current value: a button's 0 or 1 as float, a 2D control's Vector2; T{} while waiting or
    // disabled. Asking for another type than the value's throws std::invalid_argument.
    template <class T>
    T ReadValue() const {
        if (!value_.has_value()) return T{};
        if (const T* v = std::any_cast<T>(&value_)) return *v;
        ThrowValueType(typeid(T));
    }
    bool IsInProgress() const { return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed; }
    // A bound control is actuated at the press point or more now (false while disabled).
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    bool triggered() const { return WasPerformedThisFrame(); }
    // Path of the control that drove the last phase; empty when none did.
    std::string_view activeControl() const { return controls::Path(activeControl_); }

    Delegate<const CallbackContext&> started;
    Delegate<const CallbackContext&> performed;
    Delegate<const CallbackContext&> canceled;

    // Raise a phase now, whatever the bindings and the enabled state: for code and tests that
    // drive an action directly.
    void Start(std::any value = {});
    void Perform(std::any value = {});
    void Cancel(std::any value = {});

private:
    friend class Input;
    friend class InputActionMap;

    void OnControlChanged(int control, bool force);
    void RunInitialStateCheck();
    void Listen(detail::InputCore& core, const InputBinding& binding);
    void Raise(Delegate<const CallbackContext&>& handlers, InputActionPhase phase, std::any value);
    void CancelNow(std::any value);
    int64_t CurrentUpdate() const;
    bool Stamped(int64_t at) const;
    [[noreturn]] void ThrowValueType(const std::type_info& asked) const;

    std::string name_;
    std::string id_;
    InputActionType type_;
    InputControlType expected_;
    bool initialStateCheck_;
    InputActionMap* map_ = nullptr;
    std::vector<InputBinding> bindings_;

    bool enabled_ = false;
    std::weak_ptr<detail::InputCore> core_;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    std::any value_;
    int activeControl_ = -1;
    bool abovePressPoint_ = false;
    int64_t pressedAt_ = -1;
    int64_t releasedAt_ = -1;
    int64_t performedAt_ = -1;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace engine
