#include "engine/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.InvokeGuarded("Button.onClick");
    return true;
}

}  // namespace engine
