#pragma once
// Drives the loop frame by frame and labels where in the frame a task resumed: "start" (phases 1-2),
// "fixed#k" (k-th fixed step of the frame), "frame" (phase 4), "late", "end" (phase 6), "between".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/DrawSnapshot.h"
#include "engine/tasks/Task.h"
#include "tests/support/EngineFixture.h"

struct Mark {
    int64_t frame;
    std::string phase;
    bool operator==(const Mark&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Mark& m) { return os << m.phase << "@" << m.frame; }
};

class TaskTest : public EngineTest {
public:
    // Reached by the test coroutines, which are free functions.
    Mark Now() const { return {FrameCount(), phase_}; }
    void Note() { marks_.push_back(Now()); }
    void Note(const std::string& what) { notes_.push_back(what); }
    // "frame@3": the phase label and frame count of now.
    std::string Where() const { return phase_ + "@" + std::to_string(FrameCount()); }
    std::vector<Mark> marks_;
    std::vector<std::string> notes_;

protected:
    TaskTest() {
        auto& s = Engine().scheduler();
        subs_.push_back(s.EveryFixedUpdate().Subscribe([this] { Enter("fixed#" + std::to_string(++fixedInFrame_)); }));
        subs_.push_back(s.EveryUpdate().Subscribe([this] { Enter("frame"); }));
        subs_.push_back(s.EveryLateUpdate().Subscribe([this] { Enter("late"); }));
        Engine().AddRenderHook([this](const engine::DrawSnapshot&) { Enter("end"); });
    }
    // Suspended tasks point into this fixture; they must die first.
    ~TaskTest() override { engine_.reset(); }

    void Step(int n = 1, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            phase_ = "start";
            fixedInFrame_ = 0;
            engine_->Step(dt);
            phase_ = "between";
        }
    }

    // Runs fn the next time the loop enters `phase` (a label above other than "start"/"between").
    void At(std::string phase, std::function<void()> fn) { pending_.emplace_back(std::move(phase), std::move(fn)); }

    std::size_t Pending() const { return engine_->tasks().PendingCount(); }

private:
    // While engine_ is being reset the pointer is already null, but the engine is still current.
    static int64_t FrameCount() {
        auto* e = engine::Engine::TryCurrent();
        return e ? e->time().frameCount() : -1;
    }

    void Enter(std::string phase) {
        phase_ = std::move(phase);
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [when, fn] : pending) {
            if (when == phase_) fn();
            else pending_.emplace_back(std::move(when), std::move(fn));
        }
    }

    std::string phase_ = "between";
    int fixedInFrame_ = 0;
    std::vector<engine::DisposablePtr> subs_;
    std::vector<std::pair<std::string, std::function<void()>>> pending_;
};
