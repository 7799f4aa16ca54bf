/*
 * Builds the stack of overlay canvases by walking the root objects of the active and persistent
 * scenes, parents before children, numbering entries as they are found and then sorting them. A
 * nested canvas that sorts on its own becomes a separate entry, which is why EndsCanvasWalk stops
 * other walks there. Every call rebuilds the list from the hierarchy.
 */
#include "engine/ui/CanvasOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A canvas that sorts on its own, or none.
const Canvas* SortingCanvasOn(const GameObject& go) {
    const Canvas* found = nullptr;
    go.ForEachComponent<Canvas>([&](const Canvas& c) {
        if (c.isRootOrOverride()) found = &c;
        return found == nullptr;
    });
    return found;
}

void Collect(Transform& t, std::vector<SortedCanvas>& out, int& order) {
    GameObject& go = t.gameObject();
    if (!LiveInInterface(go)) return;
    const Canvas* any = go.GetComponent<Canvas>();
    if (any && !any->enabled()) return;  // a disabled canvas draws nothing under it
    if (const Canvas* c = SortingCanvasOn(go)) {
        // A world-space canvas adds no entry, but the walk goes on below it, so an overriding
        // overlay canvas underneath is still found.
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) out.push_back({&t, c, c->sortingOrder, order++});
    } else if (!t.parent() && go.GetComponent<RectTransform>()) {
        out.push_back({&t, nullptr, 0, order++});
    }
    for (Transform* child : t.children()) Collect(*child, out, order);
}

}  // namespace

bool LiveInInterface(const GameObject& go) { return go.activeInHierarchy() && !go.IsMarkedForDestroy(); }

bool EndsCanvasWalk(const GameObject& go) {
    const Canvas* any = go.GetComponent<Canvas>();
    return any && (!any->enabled() || SortingCanvasOn(go));
}

void CollectCanvasesTopmostFirst(SceneManager& scenes, std::vector<SortedCanvas>& out) {
    out.clear();
    int order = 0;
    for (Scene* scene : {&scenes.GetActiveScene(), &scenes.persistentScene()})
        for (const auto& root : scene->objects())
            if (root && !root->IsDestroyed() && !root->transform().parent()) Collect(root->transform(), out, order);
    // Order numbers are unique, so ties cannot occur. Entries of (sortingOrder, order) (0, 0), (5,
    // 1), (0, 2) come out as (5, 1), (0, 2), (0, 0).
    std::sort(out.begin(), out.end(), [](const SortedCanvas& a, const SortedCanvas& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.order > b.order;
    });
}

}  // namespace engine
