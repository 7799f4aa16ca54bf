#pragma once
// A push button: the click listeners. The event system clicks it through the pointer; code (or a
// test) may call Click. Listeners run only while the button takes input (see Selectable).
#include "engine/rx/SubscriberList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Delegate<> onClick;

    // Runs the listeners behind a dispatch boundary; false when the click was not taken.
    bool Click();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
