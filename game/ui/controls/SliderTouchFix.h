#pragma once
// Beside a standard slider: a press or drag anywhere on the bar jumps the value to the point under
// the finger, measured along the slider's fill rectangle (the bar the fill grows along).
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/BaseMonobehaviour.h"

class SliderTouchFix : public BaseMonobehaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    engine::Ref<engine::Slider> slider;  // found on the same object at creation
    // The slider's fill rectangle. The engine's slider keeps none, so the builder names it; unset,
    // the slider's own rectangle stands in.
    engine::Ref<engine::RectTransform> fillRect;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    void Jump(engine::Vector2 screenPoint);
};
