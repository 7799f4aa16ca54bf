#pragma once
// A push button: an interactable flag and the click listeners. The event system clicks it through
// the pointer; code (or a test) may call Click. Listeners run only while the button is on an active
// object, enabled, interactable and let through by its canvas groups.
#include "engine/core/Component.h"
#include "engine/rx/SubscriberList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Delegate<> onClick;

    // Interactable itself and through every canvas group over it.
    bool IsInteractable() const;
    // Runs the listeners behind a dispatch boundary; false when the click was not taken.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
