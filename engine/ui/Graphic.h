#pragma once
// Base of every drawn interface element (images and texts derive from it). The event system's ray
// cast finds graphics through the rectangle next to them.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    // False for decoration that must let touches through to what lies under it.
    bool raycastTarget = true;

    // The rectangle on the same object, or none.
    RectTransform* rectTransform() const;
    // The canvas it is drawn on: the nearest one on it or above it, or none.
    Canvas* canvas() const;

    // Whether the screen point hits it: inside its rectangle, unless a derived graphic says otherwise.
    virtual bool Raycast(Vector2 screenPoint) const;
};

}  // namespace engine
