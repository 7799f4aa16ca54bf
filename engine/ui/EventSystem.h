#pragma once
// Routes the pointer to interface elements. One lives per scene (the bootstrap keeps one persistent);
// the most recently enabled live one is current.
//
// Each frame (Update) it reads the input system's pointer: the position, and whether the left mouse
// button or a finger is down. A front end only feeds input; tests drive the same path by queueing
// input events. From one frame's state it ray casts (see RaycastAll) and sends, in this order:
//   exit to what the pointer left and enter to what it is now over;
//   on a press: down to the pressed element's down handler, and remembers its click and drag handlers;
//   while held and moved past dragThreshold pixels from the press: begin drag once, then drag;
//   on release: up to the pressed element, end drag when dragging, and click when the release is
//   over the same click handler the press found and no drag began.
// Losing the pointer while held counts as a release over nothing.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

// The pointer as one frame sees it.
struct PointerState {
    std::optional<Vector2> position;  // none without a pointer device
    bool pressed = false;
};

class EventSystem : public Component {
public:
    // The most recently enabled live event system of the current engine; none when there is none.
    static EventSystem* current();

    // Screen pixels the pointer must move while held before a drag begins.
    float dragThreshold = 10.0f;

    // Clears `results` and fills it with every element under the event's position, topmost first.
    // An element is a Graphic that is enabled on an active object (not marked for destruction), is a
    // ray-cast target, is let through by its canvas groups' blocksRaycasts and its raycast filters
    // (see Unmask) and whose rectangle holds the point. Canvases are searched in sort order, topmost
    // first (see Canvas and CollectCanvasesTopmostFirst, which the draw snapshot stacks by too); a
    // root rectangle without a canvas counts as an overlay canvas of sort order 0. Within a canvas,
    // later in hierarchy order draws on top. The active scene's objects come before the persistent ones.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Whether an element lies under the input system's current pointer; false without a pointer.
    bool IsPointerOverGameObject();

    // One frame of pointer handling; Update calls it with the input system's state.
    void Process(const PointerState& state);

    // The pointer's event as last processed.
    const PointerEventData& pointerEventData() const { return data_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CollectHits(Transform& t, const Transform& root, Vector2 point, int sortingOrder,
                     std::vector<RaycastResult>& out) const;
    void Reset();

    PointerEventData data_{nullptr};  // made for this one once it is enabled
    Ref<GameObject> hovered_;
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
    bool wasPressed_ = false;
    std::optional<Vector2> lastPosition_;
    std::vector<RaycastResult> scratch_;
    mutable std::vector<SortedCanvas> canvases_;
};

// Finds and calls handlers the way the event system does.
struct ExecuteEvents {
    ExecuteEvents() = delete;

    // The first enabled component implementing H on the object or its nearest parent with one.
    template <class H>
    static H* GetEventHandler(GameObject* go);
    // The object GetEventHandler's handler lives on, or none.
    template <class H>
    static GameObject* GetEventHandlerObject(GameObject* go);
};

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

template <class H>
H* ExecuteEvents::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled())
                if (H* h = dynamic_cast<H*>(c.get())) return h;
    return nullptr;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandlerObject(GameObject* go) {
    H* h = GetEventHandler<H>(go);
    return h ? &dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

}  // namespace engine
