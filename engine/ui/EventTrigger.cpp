/*
 * Keeps the listeners in one list in the order added and calls those whose kind matches an event.
 * Run first gathers the matching callbacks onto running_, which works as a stack: an event raised
 * from inside a listener puts its own batch on top and trims it off when done.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

uint64_t EventTrigger::AddEntry(EventTriggerType type, Callback callback) {
    const uint64_t id = nextId_++;
    entries_.push_back({id, type, std::make_shared<Callback>(std::move(callback))});
    return id;
}

bool EventTrigger::RemoveEntry(uint64_t id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // A copy of this event's callbacks, so listeners may add and remove entries while it runs.
    const std::size_t first = running_.size();
    for (const Entry& entry : entries_)
        if (entry.type == type && *entry.callback) running_.push_back(entry.callback);
    const std::size_t last = running_.size();
    for (std::size_t i = first; i < last; ++i) {
        // Holds its own reference, since a nested Run can grow running_ and move its elements.
        const std::shared_ptr<Callback> callback = running_[i];
        try {
            (*callback)(e);
        } catch (const std::exception& ex) {
            Log::Error("EventTrigger: " + std::string(ex.what()));
        }
    }
    running_.resize(first);
}

}  // namespace engine
