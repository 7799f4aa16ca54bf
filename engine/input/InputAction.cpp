#include "engine/input/InputAction.h"

#include "engine/core/Engine.h"

namespace engine {

void InputAction::Raise(Delegate<const CallbackContext&>& handlers, InputActionPhase phase, std::any value) {
    phase_ = phase;
    CallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.value = std::move(value);
    if (Engine* engine = Engine::TryCurrent()) ctx.time = engine->time().unscaledTimeExact();
    handlers.InvokeGuarded("an input callback", ctx);
}

void InputAction::Start(std::any value) { Raise(started, InputActionPhase::Started, std::move(value)); }
void InputAction::Perform(std::any value) { Raise(performed, InputActionPhase::Performed, std::move(value)); }
void InputAction::Cancel(std::any value) {
    Raise(canceled, InputActionPhase::Canceled, std::move(value));
    phase_ = InputActionPhase::Waiting;
}

}  // namespace engine
