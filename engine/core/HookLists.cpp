#include "engine/core/HookLists.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
bool KeyLess(const HookLists::Entry& a, const HookLists::Entry& b) {
    return a.object != b.object ? a.object < b.object : a.component < b.component;
}
bool SameKey(const HookLists::Entry& a, const HookLists::Entry& b) {
    return a.object == b.object && a.component == b.component;
}
uint8_t Bit(int hook) { return static_cast<uint8_t>(1u << hook); }
}  // namespace

bool HookLists::IsLive(const Component& c) {
    const GameObject* go = c.gameObject_;
    return c.hooks_ != 0 && !c.isTransform_ && c.started_ && c.enabled_ && !c.IsMarkedForDestroy() && go &&
           go->born_ && go->activeInHierarchy_ && !go->IsMarkedForDestroy() && go->scene_->walked_;
}

HookLists::Entry HookLists::KeyOf(Component& c) { return Entry{c.gameObject_->hookKey_, c.hookSeq_, &c}; }

bool HookLists::Current(const Entry& e, uint8_t bit) {
    // A component whose bit is clear may be dead: nothing else of it is read.
    return e.c && (e.c->listed_ & bit) && e.c->hookSeq_ == e.component && e.c->gameObject_->hookKey_ == e.object;
}

void HookLists::Refresh(Component& c) {
    const uint8_t wanted = IsLive(c) ? c.hooks_ : 0;
    const uint8_t changed = wanted ^ c.listed_;
    if (!changed) return;
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        if (!(changed & Bit(hook))) continue;
        if (wanted & Bit(hook)) Insert(hook, c);
        else Remove(hook, c);
    }
}

void HookLists::Refresh(GameObject& object) {
    for (auto& c : object.components_) Refresh(*c);
}

void HookLists::Rekey(GameObject& object, uint64_t key) {
    for (auto& c : object.components_)
        for (int hook = 0; hook < kFrameHookCount; ++hook)
            if (c->listed_ & Bit(hook)) Remove(hook, *c);
    object.hookKey_ = key;
    Refresh(object);
}

void HookLists::Forget(Component& c) {
    if (!c.listed_) return;
    c.listed_ = 0;
    for (List& list : lists_) {
        for (Entry& e : list.entries)
            if (e.c == &c) {
                e.c = nullptr;
                ++list.holes;
            }
        for (Entry& e : list.pending)
            if (e.c == &c) e.c = nullptr;
    }
}

void HookLists::Insert(int hook, Component& c) {
    c.listed_ |= Bit(hook);
    List& list = lists_[hook];
    const Entry entry = KeyOf(c);
    if (walking_ != hook && list.pending.empty() && (list.entries.empty() || KeyLess(list.entries.back(), entry))) {
        list.entries.push_back(entry);  // the common case: a new object's component goes last
        return;
    }
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), entry, KeyLess);
    if (it != list.entries.end() && SameKey(*it, entry)) {
        // Still in place: during a walk it was there when the walk began, so its turn still comes.
        if (it->c == &c) return;
        // Removed before: back in its place, unless a walk is running (it was not there at its start).
        if (!it->c && walking_ != hook) {
            it->c = &c;
            --list.holes;
            return;
        }
    }
    list.pending.push_back(entry);
}

void HookLists::Remove(int hook, Component& c) {
    c.listed_ &= static_cast<uint8_t>(~Bit(hook));
    List& list = lists_[hook];
    if (walking_ == hook) {
        // The walk checks each entry on its turn; the entry goes once the walk ends.
        list.unchecked = true;
        return;
    }
    const Entry entry = KeyOf(c);
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), entry, KeyLess);
    if (it != list.entries.end() && SameKey(*it, entry) && it->c == &c) {
        it->c = nullptr;
        ++list.holes;
    }
    // Otherwise it waits among the pending ones, which are checked when they are merged.
}

void HookLists::Settle(List& list, uint8_t bit) {
    // A few holes are cheaper to skip than to close.
    if (!list.unchecked && list.pending.empty() && list.holes * 4 <= list.entries.size()) return;
    std::sort(list.pending.begin(), list.pending.end(), KeyLess);
    scratch_.clear();
    scratch_.reserve(list.entries.size() + list.pending.size());
    auto keep = [&](const Entry& e) {
        if (!scratch_.empty() && SameKey(scratch_.back(), e)) return;  // on and off again: once
        scratch_.push_back(e);
    };
    const bool checkEntries = list.unchecked;
    auto a = list.entries.begin();
    auto b = list.pending.begin();
    while (a != list.entries.end() || b != list.pending.end()) {
        if (b == list.pending.end() || (a != list.entries.end() && !KeyLess(*b, *a))) {
            if (a->c && (!checkEntries || Current(*a, bit))) keep(*a);
            ++a;
        } else {
            if (Current(*b, bit)) keep(*b);
            ++b;
        }
    }
    list.entries.swap(scratch_);
    scratch_.clear();
    list.pending.clear();
    list.holes = 0;
    list.unchecked = false;
}

const std::vector<HookLists::Entry>& HookLists::BeginWalk(FrameHook hook) {
    const int index = static_cast<int>(hook);
    Settle(lists_[index], Bit(index));
    walking_ = index;
    return lists_[index].entries;
}

void HookLists::EndWalk() {
    const int index = walking_;
    walking_ = -1;
    if (index >= 0) Settle(lists_[index], Bit(index));
}

void HookLists::Settle() {
    for (int hook = 0; hook < kFrameHookCount; ++hook)
        if (hook != walking_) Settle(lists_[hook], Bit(hook));
}

}  // namespace engine
