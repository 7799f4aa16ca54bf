#pragma once
// The ordered list behind every signal, stream and delegate.
//
// Re-entrancy rules, relied on by the game: a call walks the subscribers present when it began, in
// subscription order; one added during the walk is not called by it; one disposed during the walk is
// not called, not even later in the same walk. Exceptions from a subscriber propagate to the caller
// unless the guarded walk is used.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/rx/Disposable.h"

namespace engine {

template <class... Args>
class SubscriberList {
public:
    using Fn = std::function<void(Args...)>;

    SubscriberList() : core_(std::make_shared<Core>()) {}
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // Returns the handle that removes exactly this subscriber.
    DisposablePtr Add(Fn fn) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        core_->entries.push_back(entry);
        return std::make_shared<Handle>(core_, entry);
    }

    void Invoke(Args... args) { Walk(nullptr, args...); }

    // Each subscriber is its own dispatch boundary: a failure is logged and the next one still runs.
    void InvokeGuarded(std::string_view where, Args... args) { Walk(&where, args...); }

    void Clear() {
        for (auto& e : core_->entries) e->alive = false;
        if (core_->depth == 0) core_->entries.clear();
        else core_->dirty = true;
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : core_->entries) n += e->alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Fn fn;
        bool alive = true;
    };
    struct Core {
        std::vector<std::shared_ptr<Entry>> entries;
        int depth = 0;
        bool dirty = false;
        void Compact() {
            if (depth != 0 || !dirty) return;
            std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
            dirty = false;
        }
    };
    class Handle final : public IDisposable {
    public:
        Handle(const std::shared_ptr<Core>& core, const std::shared_ptr<Entry>& entry) : core_(core), entry_(entry) {}
        void Dispose() override {
            auto entry = entry_.lock();
            if (!entry || !entry->alive) return;
            entry->alive = false;
            if (auto core = core_.lock()) {
                core->dirty = true;
                core->Compact();
            }
        }

    private:
        std::weak_ptr<Core> core_;
        std::weak_ptr<Entry> entry_;
    };

    struct DepthGuard {
        std::shared_ptr<Core> core;
        explicit DepthGuard(std::shared_ptr<Core> c) : core(std::move(c)) { ++core->depth; }
        ~DepthGuard() {
            --core->depth;
            core->Compact();
        }
    };

    void Walk(const std::string_view* guardedWhere, Args... args) {
        DepthGuard guard(core_);  // keeps the core alive even if the owner dies inside a subscriber
        auto& entries = guard.core->entries;
        const std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            // No entry is erased while a walk runs (Compact waits for depth 0), so the vector's own
            // reference holds the closure while it runs, even when the vector grows meanwhile.
            Entry* e = entries[i].get();
            if (!e->alive || !e->fn) continue;
            if (guardedWhere) {
                try {
                    e->fn(args...);
                } catch (...) {
                    LogUnhandled(*guardedWhere);
                }
            } else {
                e->fn(args...);
            }
        }
    }

    std::shared_ptr<Core> core_;
};

// A multicast delegate: add returns the connection that removes exactly that handler.
template <class... Args>
class Delegate {
public:
    DisposablePtr Add(std::function<void(Args...)> fn) { return list_.Add(std::move(fn)); }
    void Remove(const DisposablePtr& connection) {
        if (connection) connection->Dispose();
    }
    void Clear() { list_.Clear(); }
    void Invoke(Args... args) { list_.Invoke(args...); }
    void InvokeGuarded(std::string_view where, Args... args) { list_.InvokeGuarded(where, args...); }
    std::size_t Count() const { return list_.Count(); }

private:
    SubscriberList<Args...> list_;
};

}  // namespace engine
