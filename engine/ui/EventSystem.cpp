/*
 * Turns one pointer state per frame into handler calls. Update samples the input, and Process ray
 * casts at that position and compares the result with what the previous frame left: the hovered
 * object, the click and drag targets, the pressed flag and the last position. Send then delivers
 * each event to the nearest object with an active handler. Remembered objects are weak handles,
 * resolved again when needed, because handlers may destroy things between frames or between two
 * sends. Disabling the component forgets this state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Unmask.h"

namespace engine {
namespace {

// Enabled event systems, oldest first. Weak handles: one destroyed without OnDisable (a dead
// engine's) reads as null and is skipped.
std::vector<Ref<EventSystem>>& Enabled() {
    // One list serves the whole process, so current() has to filter by engine.
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Whether the object's raycast filters let a hit at the point stand.
bool Filtered(const GameObject& go, Vector2 point) {
    // True means the hit is rejected: one enabled filter that refuses the point is enough. Only
    // filters on this object are asked, not those of its parents.
    for (const auto& c : go.components())
        if (!c->IsDestroyed() && c->enabled())
            if (const auto* f = dynamic_cast<const IRaycastFilter*>(c.get()); f && !f->IsRaycastLocationValid(point))
                return true;
    return false;
}

bool IsHit(const GameObject& go, Vector2 point) {
    bool hit = false;
    go.ForEachComponent<Graphic>([&](Graphic& g) {
        // Returning true moves on to the object's next graphic.
        if (!g.raycastTarget || !g.enabled() || g.IsMarkedForDestroy() || !g.Raycast(point)) return true;
        hit = !Filtered(go, point) && CanvasGroup::AllowsRaycasts(go);
        return false;  // the first graphic under the point decides for the object
    });
    return hit;
}

bool Pressed(const Input& input) {
    if (input.GetMouseButton(0)) return true;
    // An ended or canceled touch can still be listed, and counting it as held would delay the
    // release.
    for (const Touch& t : input.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

// Every enabled handler on the first object, from `go` up, that has one, in component order: a
// button's own click and the pressed-look and trigger components beside it all hear the same press.
// Each handler is its own dispatch boundary, so one that throws does not silence the others.
template <class H, class F>
void Send(GameObject* go, F&& call) {
    GameObject* target = ExecuteEvents::GetEventHandlerObject<H>(go);
    if (!target) return;
    // A handler may add or destroy components: walk handles taken before the first call.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Checked at call time, so a handler that an earlier one destroyed or disabled during this
        // send is passed over.
        if (!c || !c->isActiveAndEnabled()) continue;
        Guarded("a pointer handler", [&] { call(*dynamic_cast<H*>(c)); });
    }
}

}  // namespace

PointerEventData::PointerEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}

EventSystem* PointerEventData::eventSystem() const { return eventSystem_.get(); }

EventSystem* EventSystem::current() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    auto& list = Enabled();
    // OnEnable appends, so the walk from the back meets the newest first and falls back to an
    // older one when that is being destroyed.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (EventSystem* es = it->get())
            if (&es->gameObject().engine() == engine && !es->IsMarkedForDestroy() &&
                !es->gameObject().IsMarkedForDestroy())
                return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // Removing any earlier entry first keeps each system listed once and moves a re-enabled one to
    // the newest place.
    std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
    if (!data_.eventSystem()) data_ = PointerEventData(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    // Only forgets the hover and press; no exit, up or end drag is sent.
    Reset();
}

// Appends the hits under `t` in drawing order (parents before their children), leaving out canvases
// that sort on their own: they are searched as their own entries.
void EventSystem::CollectHits(Transform& t, const Transform& root, Vector2 point, int sortingOrder,
                              std::vector<RaycastResult>& out) const {
    GameObject& go = t.gameObject();
    if (!LiveInInterface(go)) return;
    // The root is exempt, since its own sorting canvas would end the search at once.
    if (&t != &root && EndsCanvasWalk(go)) return;
    // The index 0 is provisional; RaycastAll numbers the hits once their order is final.
    if (IsHit(go, point)) out.push_back(RaycastResult{Ref<GameObject>(go), point, 0, sortingOrder});
    for (Transform* child : t.children()) CollectHits(*child, root, point, sortingOrder, out);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    CollectCanvasesTopmostFirst(gameObject().engine().scenes(), canvases_);
    for (const SortedCanvas& entry : canvases_) {
        const std::size_t first = results.size();
        CollectHits(*entry.root, *entry.root, eventData.position, entry.sortingOrder, results);
        // Reverses only this canvas's stretch, putting children ahead of parents while earlier
        // canvases stay in front. Hits A, B from the first canvas and C, D from the second end as
        // B, A, D, C.
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
    canvases_.clear();  // no pointers kept between calls
    for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject() {
    const auto pointer = gameObject().engine().input().pointerPosition();
    if (!pointer) return false;
    // A separate event leaves data_ untouched when a handler asks this in the middle of Process.
    // Sharing scratch_ works because Process empties it before it sends anything.
    PointerEventData data(this);
    data.position = *pointer;
    RaycastAll(data, scratch_);
    const bool over = !scratch_.empty();
    scratch_.clear();  // no handles kept between calls
    return over;
}

void EventSystem::Update() {
    const Input& input = gameObject().engine().input();
    Process(PointerState{input.pointerPosition(), Pressed(input)});
}

void EventSystem::Reset() {
    hovered_ = {};
    clickTarget_ = {};
    dragTarget_ = {};
    data_.pointerPress = {};
    data_.dragging = false;
    wasPressed_ = false;
    lastPosition_.reset();
}

void EventSystem::Process(const PointerState& state) {
    const bool pressed = state.pressed && state.position.has_value();
    GameObject* over = nullptr;
    if (state.position) {
        // On the first frame, or after a spell without a pointer, there is no last position and
        // the delta is zero rather than a jump.
        data_.delta = lastPosition_ ? *state.position - *lastPosition_ : Vector2{};
        data_.position = *state.position;
        RaycastAll(data_, scratch_);
        over = scratch_.empty() ? nullptr : scratch_.front().gameObject.get();
        data_.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
        scratch_.clear();
    } else {
        // The position keeps its last value, so the up and end drag handlers of a lost pointer
        // still read where it was.
        data_.delta = {};
        data_.pointerCurrentRaycast = {};
    }
    lastPosition_ = state.position;

    // Enter and exit go to the handlers, so moving between a button and its own label sends nothing.
    GameObject* enterNow = ExecuteEvents::GetEventHandlerObject<IPointerEnterHandler>(over);
    // Looked up apart from enter, since an object may handle one and not the other.
    GameObject* exitNow = ExecuteEvents::GetEventHandlerObject<IPointerExitHandler>(over);
    // Null if the hovered object was destroyed meanwhile: no exit is sent, and whatever is under
    // the pointer counts as newly entered.
    GameObject* was = hovered_.get();
    if (was != over) {
        if (was && ExecuteEvents::GetEventHandlerObject<IPointerExitHandler>(was) != exitNow)
            Send<IPointerExitHandler>(was, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        if (over && (!was || ExecuteEvents::GetEventHandlerObject<IPointerEnterHandler>(was) != enterNow))
            Send<IPointerEnterHandler>(over, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        hovered_ = over ? Ref<GameObject>(*over) : Ref<GameObject>{};
    }

    if (pressed && !wasPressed_) {
        data_.pressPosition = data_.position;
        data_.dragging = false;
        // All three targets are found before down is sent, so a down handler that alters the
        // hierarchy does not change which click and drag objects this press remembers.
        GameObject* down = ExecuteEvents::GetEventHandlerObject<IPointerDownHandler>(over);
        GameObject* click = ExecuteEvents::GetEventHandlerObject<IPointerClickHandler>(over);
        GameObject* drag = ExecuteEvents::GetEventHandlerObject<IDragHandler>(over);
        // Without a down handler the click object takes the role, so pointerPress is set and up
        // has somewhere to start from.
        GameObject* press = down ? down : click;
        data_.pointerPress = press ? Ref<GameObject>(*press) : Ref<GameObject>{};
        clickTarget_ = click ? Ref<GameObject>(*click) : Ref<GameObject>{};
        dragTarget_ = drag ? Ref<GameObject>(*drag) : Ref<GameObject>{};
        if (down) Send<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else if (pressed && wasPressed_) {
        if (GameObject* drag = dragTarget_.get()) {
            // With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly
            // 10 pixels away.
            if (!data_.dragging && Vector2::Distance(data_.position, data_.pressPosition) >= dragThreshold) {
                data_.dragging = true;
                Send<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
            }
            // The first drag can follow begin drag in the same frame. Its delta is that frame's
            // movement, not the distance from the press, and a pointer held still sends nothing.
            // The target is resolved again because begin drag may have destroyed it.
            if (data_.dragging && (data_.delta.x != 0.0f || data_.delta.y != 0.0f))
                if (GameObject* d = dragTarget_.get())
                    Send<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(data_); });
        }
    } else if (!pressed && wasPressed_) {
        if (GameObject* press = data_.pointerPress.get())
            Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        const bool dragged = data_.dragging;
        if (dragged)
            if (GameObject* drag = dragTarget_.get())
                Send<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
        // Resolved after up and end drag have run, so a target they destroyed gets no click.
        GameObject* click = clickTarget_.get();
        // Handler objects are compared, not the hit elements: pressing a button's image and
        // releasing over its label still clicks.
        if (!dragged && click && ExecuteEvents::GetEventHandlerObject<IPointerClickHandler>(over) == click)
            Send<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        // Cleared last, so up, end drag and click handlers can still read the press and drag
        // state.
        data_.pointerPress = {};
        data_.dragging = false;
        clickTarget_ = {};
        dragTarget_ = {};
    }
    // The next frame compares against this: false then true is a press, true twice a hold, true
    // then false a release.
    wasPressed_ = pressed;
}

}  // namespace engine
