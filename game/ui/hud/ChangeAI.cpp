/*
 * Turns button clicks into an alternating flag sent through a signal; it starts false, so the
 * first flip sends true.
 */
#include "game/ui/hud/ChangeAI.h"

#include "engine/ui/Button.h"

void ChangeAI::Init(std::shared_ptr<ReactiveEvent<bool>> toggleAI) {
    _toggleAI = std::move(toggleAI);
    if (engine::Button* button = _button.get()) DisposeOnDestroy(button->onClick.Add([this] { ChangeAIButton(); }));
}

void ChangeAI::ChangeAIButton() {
    _isToggleAI = !_isToggleAI;
    if (_toggleAI) _toggleAI->Notify(_isToggleAI);
}
