#pragma once
// For each frame hook, the live components that override it, in the order the loop calls them:
// persistent-scene objects first, then the active scene's, each scene in the order of its objects,
// and components in their order on the object. Kept up to date as components start, switch on and
// off, die and move between scenes, so a frame pays only for the hooks that exist.
//
// Live: started, enabled, not marked for destruction, on an object that is born, active in the
// hierarchy, not marked, and in a scene the loop walks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class HookLists {
public:
    struct Entry {
        uint64_t object;     // the object's key: its place among the walked scenes' objects
        uint32_t component;  // the component's place on the object
        Component* c;        // null once removed (skipped, dropped at the next compaction)
    };

    HookLists() = default;
    HookLists(const HookLists&) = delete;
    HookLists& operator=(const HookLists&) = delete;

    // A key for an object appended to a scene: later than every key handed out so far, and any
    // persistent-scene key sorts before any other.
    uint64_t NextObjectKey(bool persistentScene) {
        return (persistentScene ? 0 : kOtherScenes) | nextObjectKey_++;
    }

    // Brings the component's entries (or those of each component of the object) in line with
    // whether it is live now.
    void Refresh(Component& component);
    void Refresh(GameObject& object);
    // The object was appended to another scene under `key`: its components move to their new place.
    void Rekey(GameObject& object, uint64_t key);
    // Drops every entry of the component at once, wherever it is.
    void Forget(Component& component);

    // One walk over a hook: exactly the components live at its start. What becomes live during
    // the walk waits for the next one; what stops being live keeps its entry until the walk ends,
    // so the caller checks each entry again when its turn comes.
    const std::vector<Entry>& BeginWalk(FrameHook hook);
    void EndWalk();

    // Drops the entries of what is no longer live, so no list points at a component about to be freed.
    void Settle();

private:
    static constexpr uint64_t kOtherScenes = uint64_t{1} << 63;

    struct List {
        std::vector<Entry> entries;  // sorted by key; may hold removed (null) entries
        std::vector<Entry> pending;  // inserted out of order or during a walk; unsorted, may be stale
        std::size_t holes = 0;       // null entries
        bool unchecked = false;      // a walk left entries of components no longer on the list
    };

    static bool IsLive(const Component& c);
    static Entry KeyOf(Component& c);
    static bool Current(const Entry& e, uint8_t bit);
    void Insert(int hook, Component& c);
    void Remove(int hook, Component& c);
    void Settle(List& list, uint8_t bit);

    List lists_[kFrameHookCount];
    std::vector<Entry> scratch_;
    int walking_ = -1;
    uint64_t nextObjectKey_ = 0;
};

}  // namespace engine
