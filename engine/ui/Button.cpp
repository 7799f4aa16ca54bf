/*
 * Passes pointer clicks to the listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.InvokeGuarded("Button.onClick");
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace engine
