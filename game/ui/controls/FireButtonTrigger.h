#pragma once
// The fire button's trigger: true on every press. On a phone a per-frame check raises false on
// every frame in which the button is up and more than ClickThreshold of game time has passed since
// the last press, so a release raises nothing by itself and a long hold ends at the first check
// after it. Elsewhere the button only ever raises true: desktop fire comes from the input handler.
#include <memory>

#include "game/ui/controls/ButtonTrigger.h"

class FireButtonTrigger : public ButtonTrigger {
public:
    void SetLink(std::shared_ptr<ReactiveEvent<bool>> onPress) override;
    using ButtonTrigger::SetLink;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void CheckRelease();
};
