#pragma once
// The rectangle of an interface element, kept next to the object's Transform (which still places it
// in the scene tree). Units are canvas units, origin bottom-left; the canvas maps them to screen pixels.
//
// How a rectangle resolves to the screen, parent first:
//   - the anchors (anchorMin, anchorMax) are fractions of the parent rectangle. Their corners are
//     the anchor box; the rectangle's size is the anchor box's size plus sizeDelta, so anchors apart
//     stretch with the parent and anchors together leave sizeDelta as the size;
//   - the pivot (a fraction of the rectangle's own size) sits at the point of the anchor box that the
//     pivot names, moved by anchoredPosition;
//   - scale multiplies the rectangle and everything under it about the pivot, so it scales the hit
//     area too.
// A rectangle whose parent object has none is a root: on a screen-space canvas it covers the screen
// (see Canvas); without a canvas anchoredPosition is its pivot on the screen in pixels. Rotation is
// not applied.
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

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a) { anchorMin_ = a; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a) { anchorMax_ = a; }
    // Both anchors at once, for the common single-point anchor.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min, anchorMax_ = max; }

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 d) { sizeDelta_ = d; }
    // Width and height in the parent's units (before this rectangle's own scale).
    Vector2 size() const;
    // Sets sizeDelta so the size comes out as given with the current anchors and parent.
    void SetSize(Vector2 size);
    // The point the rectangle is placed and scaled by, as a fraction of its size: (0, 0) is the
    // bottom-left corner, (0.5, 0.5) the centre. Changing it moves the rectangle, not the pivot.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    Vector2 scale() const { return scale_; }
    void SetScale(Vector2 scale) { scale_ = scale; }

    // The rectangle relative to its own pivot, unscaled.
    Rect rect() const;

    // The pivot in screen pixels, through the parent rectangles.
    Vector2 position() const;
    // Moves anchoredPosition so the pivot lands on the screen point.
    void SetPosition(Vector2 screenPoint);
    // Screen pixels per unit of this rectangle, on each axis (its scale times its parents').
    Vector2 lossyScale() const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // In screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    // The rectangle of the parent object, or none for a root.
    RectTransform* parentRectTransform() const;

    // Layout components hook this; LayoutRebuilder raises it.
    Delegate<RectTransform&> layoutRebuilt;
    // How many times a layout rebuild ran on this rectangle.
    int64_t layoutRebuildCount() const { return layoutRebuildCount_; }

    // Where the rectangle lands on the screen, resolved through its parents in one walk.
    struct Resolved {
        Vector2 pivot{};  // screen pixels
        Vector2 scale{1.0f, 1.0f};  // screen pixels per unit
        Vector2 size{};  // own units
    };
    Resolved Resolve() const;

private:
    friend class LayoutRebuilder;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 scale_{1.0f, 1.0f};
    int64_t layoutRebuildCount_ = 0;
};

struct RectTransformUtility {
    RectTransformUtility() = delete;

    // Screen-space test: whether the screen point lies in the rectangle (half-open, so the left and
    // bottom edges are in, right and top out).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
