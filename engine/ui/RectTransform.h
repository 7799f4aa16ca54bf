#pragma once
// The rectangle of an interface element on a screen-space overlay canvas, kept next to the object's
// Transform (which still places it in the scene tree). Units are screen pixels, origin bottom-left.
//
// Anchors are fixed at the middle of the parent rectangle for now: the pivot of a child sits at
// anchoredPosition from its parent rectangle's centre; a rectangle whose parent object has none
// is a root and its anchoredPosition is its pivot on the screen. Rotation and scale are not applied.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class RectTransform : public Component {
public:
    RectTransform() = default;

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
    // Width and height in pixels.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    // The point the rectangle is placed and turned by, as a fraction of its size: (0, 0) is the
    // bottom-left corner, (0.5, 0.5) the centre. Changing it moves the rectangle, not the pivot.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }

    // The rectangle relative to its own pivot.
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

    // The pivot in screen pixels, through the parent rectangles.
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // On an overlay canvas the world is the screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The rectangle of the parent object, or none for a root.
    RectTransform* parentRectTransform() const;

    // Layout components hook this; LayoutRebuilder raises it.
    Delegate<RectTransform&> layoutRebuilt;
    // How many times a layout rebuild ran on this rectangle.
    int64_t layoutRebuildCount() const { return layoutRebuildCount_; }

private:
    friend class LayoutRebuilder;

    Vector2 anchoredPosition_{};
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    int64_t layoutRebuildCount_ = 0;
};

struct RectTransformUtility {
    RectTransformUtility() = delete;

    // Screen-space test for an overlay canvas, so no camera: whether the screen point lies in the
    // rectangle (the half-open Rect::Contains, so the left and bottom edges are in, right and top out).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
