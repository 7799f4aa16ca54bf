/*
 * Tests pointer positions against a rectangle read anew on each call, so the hole follows its
 * target as it moves.
 */
#include "engine/ui/Unmask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Unmask::holeRect() const {
    const RectTransform* rt = fitTarget ? fitTarget.get() : GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

bool Unmask::Contains(Vector2 screenPoint) const {
    return isActiveAndEnabled() && !IsMarkedForDestroy() && holeRect().Contains(screenPoint);
}

bool UnmaskRaycastFilter::IsRaycastLocationValid(Vector2 screenPoint) const {
    // Without an unmask every hit stays valid.
    const Unmask* unmask = targetUnmask.get();
    return !unmask || !unmask->Contains(screenPoint);
}

}  // namespace engine
