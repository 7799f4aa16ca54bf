#pragma once
// Pointer events and the handler interfaces a component implements to receive them. The event
// system sends each event to every enabled component implementing the handler on the object hit
// or, failing that, on its nearest parent that has one (so a click on a button's label reaches
// the button, and a button's click, its press animation and a trigger beside them all hear it).
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class EventSystem;
class GameObject;

// One interface element under the pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the element hit; its layer tells blocking from non-blocking UI
    Vector2 screenPosition{};
    int index = 0;  // place in the list, 0 for the topmost
    int sortingOrder = 0;  // of the canvas it was found on
};

// A pointer event: where the pointer is, for the event system it was made for.
class PointerEventData {
public:
    explicit PointerEventData(EventSystem* eventSystem);

    Vector2 position{};  // screen pixels
    Vector2 delta{};  // movement since the last frame
    Vector2 pressPosition{};  // where the press went down
    bool dragging = false;
    RaycastResult pointerCurrentRaycast;  // topmost hit this frame; empty over nothing
    Ref<GameObject> pointerPress;  // the object the press went to, while held

    // The event system it was made for; none once that one is destroyed.
    EventSystem* eventSystem() const;

private:
    Ref<EventSystem> eventSystem_;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
