#pragma once
// Pointer events to listeners, per event kind, without a component of one's own: entries are added
// and removed at run time, and each event runs the entries of its kind in the order they were added.
// An entry added or removed by a running listener takes effect from the next event.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    // Returns the entry's id, for RemoveEntry.
    uint64_t AddEntry(EventTriggerType type, Callback callback);
    // False when there is no such entry.
    bool RemoveEntry(uint64_t id);
    void ClearEntries() { entries_.clear(); }
    std::size_t entryCount() const { return entries_.size(); }

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

private:
    struct Entry {
        uint64_t id;
        EventTriggerType type;
        std::shared_ptr<Callback> callback;
    };
    void Run(EventTriggerType type, PointerEventData& e);

    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Callback>> running_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
