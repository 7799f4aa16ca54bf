/*
 * Converts a pointer's horizontal position into a value in the slider's range. Press and drag
 * share Jump, which does nothing until Awake has found a slider.
 */
#include "game/ui/controls/SliderTouchFix.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

void SliderTouchFix::Awake() {
    BaseMonobehaviour::Awake();
    slider = GetComponent<engine::Slider>();
}

void SliderTouchFix::Jump(engine::Vector2 screenPoint) {
    engine::Slider* s = slider.get();
    // A slider the player may not move stays where it is.
    if (!s || !s->IsInteractable()) return;
    const engine::RectTransform* rect = fillRect ? fillRect.get() : s->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->screenRect();
    // A bar starting at x 100 and 200 wide, pressed at 150, gives 0.25. Zero width gives 0 instead
    // of a division by zero.
    const float f = r.width > 0.0f ? engine::Mathf::Clamp01((screenPoint.x - r.xMin()) / r.width) : 0.0f;
    s->SetValue(s->minValue() + f * (s->maxValue() - s->minValue()));
}

void SliderTouchFix::OnPointerDown(engine::PointerEventData& eventData) { Jump(eventData.position); }
void SliderTouchFix::OnDrag(engine::PointerEventData& eventData) { Jump(eventData.position); }
