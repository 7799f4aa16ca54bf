/*
 * Answers scaling, sorting and gating questions by walking up the transform parents. Nothing is
 * cached, so each answer reflects the hierarchy and fields at the time of the call. The three
 * CanvasGroup queries share ForGroups and differ only in what they fold and when they stop.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

const Canvas* ParentCanvas(const Canvas& canvas) {
    // Starts at the parent so that a canvas is not found as its own parent.
    const Transform* parent = canvas.transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

// Visits the enabled groups from the object up, stopping after one that ignores its parents or
// when `visit` returns false.
template <class F>
void ForGroups(const GameObject& go, F&& visit) {
    bool more = true;
    for (const Transform* t = &go.transform(); t && more; t = t->parent())
        t->gameObject().ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            // A disabled group neither counts nor ends the walk, even if it ignores its parents.
            if (!g.enabled()) return true;
            more = visit(g) && !g.ignoreParentGroups;
            return more;
        });
}

}  // namespace

float Canvas::scaleFactor() const {
    if (!referenceResolution) return 1.0f;
    const Vector2 ref = *referenceResolution;
    // The negated comparison also rejects NaN.
    if (!(ref.x > 0.0f) || !(ref.y > 0.0f) || !std::isfinite(ref.x) || !std::isfinite(ref.y)) return 1.0f;
    const Screen& screen = gameObject().engine().screen();
    // A 2560x1080 screen on a 1920x1080 reference gives min(1.33, 1) = 1.
    return std::min(static_cast<float>(screen.width()) / ref.x, static_cast<float>(screen.height()) / ref.y);
}

bool Canvas::isRootOrOverride() const { return overrideSorting || ParentCanvas(*this) == nullptr; }

const Canvas& Canvas::sortingCanvas() const {
    // The loop never reaches null: a canvas without a parent canvas is a root.
    const Canvas* c = this;
    while (!c->isRootOrOverride()) c = ParentCanvas(*c);
    return *c;
}

float CanvasGroup::AlphaOf(const GameObject& go) {
    float a = 1.0f;
    ForGroups(go, [&a](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&ok](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&ok](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
