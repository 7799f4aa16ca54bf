#pragma once
// An input action: a named control whose phases raise callbacks. Bindings come with the action maps.
#include <any>
#include <memory>
#include <string>

#include "engine/rx/SubscriberList.h"

namespace engine {

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

class InputAction;

struct CallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;
    std::any value;  // what the control reported; ReadValue reads it back

    template <class T>
    T ReadValue() const {
        if (const T* v = std::any_cast<T>(&value)) return *v;
        return T{};
    }
};

class InputAction {
public:
    explicit InputAction(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Expires with the action, so a stream over it can refuse late subscribers instead of dangling.
    std::weak_ptr<const void> aliveToken() const { return alive_; }
    InputActionPhase phase() const { return phase_; }

    Delegate<const CallbackContext&> started;
    Delegate<const CallbackContext&> performed;
    Delegate<const CallbackContext&> canceled;

    // Raise a phase now. The input source calls these while applying the frame's events.
    void Start(std::any value = {});
    void Perform(std::any value = {});
    void Cancel(std::any value = {});

private:
    void Raise(Delegate<const CallbackContext&>& handlers, InputActionPhase phase, std::any value);

    std::string name_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    InputActionPhase phase_ = InputActionPhase::Waiting;
};

}  // namespace engine
