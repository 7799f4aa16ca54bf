#pragma once
// Base of every drawn interface element (images and texts derive from it). The event system's ray
// cast finds graphics through the rectangle next to them.
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    // False for decoration that must let touches through to what lies under it.
    bool raycastTarget = true;

    // The rectangle on the same object, or none.
    RectTransform* rectTransform() const;
};

}  // namespace engine
