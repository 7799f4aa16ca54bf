#pragma once
// The widgets a player works: buttons, toggles, sliders. Each is plain state that tests read and
// set without a window; the pointer reaches them through the event system. A widget takes input
// only while it is on an active object, enabled, interactable itself and let through by every
// canvas group over it. SetXWithoutNotify writes the value without running the listeners, for code
// that restores a saved state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriberList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable itself and through every canvas group over it, on an active object.
    bool IsInteractable() const;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Delegate<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs the listeners when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    bool isOn_ = true;
};

class RectTransform;

// A value between minValue and maxValue, set by pressing or dragging along the slider's rectangle.
// What it shows follows the value: the fill rectangle stretches from the start edge to the value,
// and the handle sits at the value, both by their anchors in their parents (so a front end draws
// the value without knowing sliders).
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    Delegate<float> onValueChanged;
    // Optional; set them with SetVisuals so they show the current value at once.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    void SetVisuals(RectTransform* fill, RectTransform* handle);
    // Places the fill and the handle for the current value; every change of value or range does it.
    void UpdateVisuals();

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Keeps min at or below max and the value inside; values that are not finite are ignored.
    void SetRange(float min, float max);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); runs the listeners when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 screenPoint);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
