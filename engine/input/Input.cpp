#include "engine/input/Input.h"

#include "engine/core/Errors.h"

namespace engine {

void Input::ApplyQueuedEvents() {
    auto events = std::move(queued_);
    queued_.clear();
    for (auto& e : events) Guarded("an input event", e);
}

}  // namespace engine
