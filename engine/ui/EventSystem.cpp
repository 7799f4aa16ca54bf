#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Enabled event systems, oldest first. Weak handles: one destroyed without OnDisable (a dead
// engine's) reads as null and is skipped.
std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

bool IsHit(const GameObject& go, Vector2 point) {
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->enabled() || g->IsMarkedForDestroy()) continue;
        if (const RectTransform* rt = g->rectTransform())
            if (RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) return true;
    }
    return false;
}

// Appends the hits under `t` in drawing order (parents before their children).
void CollectHits(Transform& t, Vector2 point, std::vector<RaycastResult>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.IsMarkedForDestroy()) return;
    if (IsHit(go, point)) out.push_back(RaycastResult{Ref<GameObject>(go), point, 0});
    for (Transform* child : t.children()) CollectHits(*child, point, out);
}

}  // namespace

EventSystem* EventSystem::current() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto& list = Enabled();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (EventSystem* es = it->get())
            if (&es->gameObject().engine() == engine && !es->IsMarkedForDestroy() &&
                !es->gameObject().IsMarkedForDestroy())
                return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    SceneManager& scenes = gameObject().engine().scenes();
    for (Scene* scene : {&scenes.GetActiveScene(), &scenes.persistentScene()})
        for (GameObject* root : scene->GetRootGameObjects()) CollectHits(root->transform(), eventData.position, results);
    std::reverse(results.begin(), results.end());
    for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject() {
    const auto pointer = gameObject().engine().input().pointerPosition();
    if (!pointer) return false;
    PointerEventData data(this);
    data.position = *pointer;
    RaycastAll(data, scratch_);
    const bool over = !scratch_.empty();
    scratch_.clear();  // no handles kept between calls
    return over;
}

}  // namespace engine
