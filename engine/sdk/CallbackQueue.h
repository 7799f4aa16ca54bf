#pragma once
// How the stand-ins answer: never inside the call that asked, always in the late-frame phase of a
// later frame, as an outside SDK posts its callbacks to the main thread. A callback's exception is
// caught and logged there, and the frame goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {
class FrameScheduler;
class Time;
}  // namespace engine

namespace engine::sdk {

class CallbackQueue {
public:
    CallbackQueue(FrameScheduler& frames, const Time& time, std::string where);
    ~CallbackQueue();
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    // Runs `fn` in the late-frame phase `latencyFrames` frames from now (at least 1: the next frame
    // when asked between frames or during one). Callbacks due in the same frame run in post order.
    void Post(int latencyFrames, std::function<void()> fn);

    std::size_t pending() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int64_t due;
        std::function<void()> fn;
    };

    void Deliver();

    const Time& time_;
    std::string where_;
    std::vector<Entry> entries_;  // in post order
    DisposablePtr subscription_;
};

// The live objects of one stand-in kind; the most recently created is current, as with the engine.
template <class T>
class LiveInstances {
public:
    static T* current() { return list().empty() ? nullptr : list().back(); }
    static void Add(T* t) { list().push_back(t); }
    static void Remove(T* t) {
        auto& l = list();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (*it == t) {
                l.erase(it);
                return;
            }
    }

private:
    static std::vector<T*>& list() {
        static std::vector<T*> live;
        return live;
    }
};

}  // namespace engine::sdk
