#pragma once
// A developer's button that switches the units' intelligence on and off through a signal.
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

namespace engine {
class Button;
}

class ChangeAI : public BaseMonobehaviour {
public:
    engine::Ref<engine::Button> _button;

    // A click then flips the switch and raises the signal with its new state.
    void Init(std::shared_ptr<ReactiveEvent<bool>> toggleAI);
    void ChangeAIButton();

    bool isToggleAI() const { return _isToggleAI; }

private:
    std::shared_ptr<ReactiveEvent<bool>> _toggleAI;
    bool _isToggleAI = false;
};
