#pragma once
// A hole in an overlay: a tutorial dims the screen but the button it points at must still take the
// click. The Unmask marks the hole (its own rectangle, or the fit target's when one is set); an
// UnmaskRaycastFilter on the overlay's graphic lets the pointer through wherever the hole is, so the
// ray cast goes on to what lies under it. An inactive or disabled unmask makes no hole.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// A component that may turn away a hit on its object's graphics.
struct IRaycastFilter {
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

class Unmask : public Component {
public:
    // The rectangle the hole follows; none uses the unmask's own.
    Ref<RectTransform> fitTarget;

    // The hole in screen pixels; empty without a rectangle.
    Rect holeRect() const;
    // Whether the point falls in the hole of an active, enabled unmask.
    bool Contains(Vector2 screenPoint) const;
};

class UnmaskRaycastFilter : public Component, public IRaycastFilter {
public:
    Ref<Unmask> targetUnmask;

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;
};

}  // namespace engine
