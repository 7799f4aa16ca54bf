#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::position() const {
    // Depth of an interface tree is a handful of levels; no cache needed.
    const RectTransform* parent = parentRectTransform();
    if (!parent) return anchoredPosition_;
    return parent->screenRect().center() + anchoredPosition_;
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    const RectTransform* parent = parentRectTransform();
    anchoredPosition_ = parent ? screenPoint - parent->screenRect().center() : screenPoint;
}

Rect RectTransform::screenRect() const {
    const Rect local = rect();
    return {position() + local.position(), local.size()};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = screenRect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return rect.screenRect().Contains(screenPoint);
}

}  // namespace engine
