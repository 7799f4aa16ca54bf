#pragma once
// The least of a push button: an interactable flag and the click listeners. The front end (or a test)
// calls Click; listeners run only while the button is on an active object, enabled and interactable.
#include "engine/core/Component.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Delegate<> onClick;

    // Runs the listeners behind a dispatch boundary; false when the click was not taken.
    bool Click();
};

}  // namespace engine
