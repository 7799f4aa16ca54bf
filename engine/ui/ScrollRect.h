#pragma once
// A scroll view (the shop's row of cards): a content rectangle larger than its viewport, moved by
// dragging inside the view and kept within bounds: the content always covers the viewport on a
// scrolling axis, and an axis whose content fits the viewport does not move. No inertia, no elastic
// overshoot.
//
// The event system sends a drag to the nearest drag handler above the element pressed, so a drag that
// starts on a button inside the content scrolls the view once it passes the drag threshold, and the
// button is not clicked; a press released before the threshold still clicks the button.
//
// The normalized position is, per axis, how far the view has travelled over the content: 0 shows the
// left (bottom) edge of the content, 1 the right (top) edge. It is 0 on an axis whose content fits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/rx/SubscriberList.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    // The visible window; none uses the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // The normalized position, whenever the content moves.
    Delegate<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    // Each axis clamped to 0..1; an axis that cannot scroll is left alone.
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    // The viewport on the screen, in pixels; empty without one.
    Rect ViewRect() const;
    // Moves the content by screen pixels, as far as the bounds allow; notifies when it moved.
    void MoveContent(Vector2 pixels);

    bool dragging_ = false;
    Vector2 pointerStart_{};
    Rect contentStart_{};  // the content on the screen when the drag began
};

}  // namespace engine
