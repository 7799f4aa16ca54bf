#pragma once
// Routes the pointer to interface elements. One lives per scene (the bootstrap keeps one persistent);
// the most recently enabled live one is current.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class GameObject;

// A pointer event: where the pointer is, for the event system it was made for.
class PointerEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

    Vector2 position{};  // screen pixels

    // The event system it was made for; none once that one is destroyed.
    EventSystem* eventSystem() const { return eventSystem_.get(); }

private:
    Ref<EventSystem> eventSystem_;
};

// One interface element under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the element hit; its layer tells blocking from non-blocking UI
    Vector2 screenPosition{};
    int index = 0;  // place in the list, 0 for the topmost
};

class EventSystem : public Component {
public:
    // The most recently enabled live event system of the current engine; none when there is none.
    static EventSystem* current();

    // Clears `results` and fills it with every element under the event's position, topmost first.
    // An element is a Graphic that is enabled on an active object (not marked for destruction), is a
    // ray-cast target and has a RectTransform holding the point. Later in hierarchy order draws on
    // top: the active scene's objects in order, depth first, then the persistent ones above them.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // Whether an element lies under the input system's current pointer; false without a pointer.
    bool IsPointerOverGameObject();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<RaycastResult> scratch_;
};

}  // namespace engine
