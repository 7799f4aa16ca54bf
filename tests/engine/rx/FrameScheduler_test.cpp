// The timer pass over timers held by value: order, cancelling and adding from inside a timer, and
// closures whose destruction touches the scheduler.
#include "engine/rx/FrameScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Time.h"

namespace {

using engine::Clock;
using engine::DisposablePtr;
using engine::FrameScheduler;

constexpr double kFrame = 0.1;

class SchedulerTest : public ::testing::Test {
protected:
    void Frame() {
        time_.BeginFrame(kFrame);
        scheduler_.FireTimers();
    }
    // A scheduled call that journals its name and then runs `then`.
    FrameScheduler::TimerId Call(double seconds, std::string name, std::function<void()> then = {}) {
        calls_.push_back(std::make_unique<Named>(Named{this, std::move(name), std::move(then)}));
        return scheduler_.Schedule(seconds, Clock::Scaled, &SchedulerTest::Fire, calls_.back().get());
    }

    struct Named {
        SchedulerTest* test;
        std::string name;
        std::function<void()> then;
    };
    static void Fire(void* target, uint64_t) {
        auto* n = static_cast<Named*>(target);
        n->test->journal_.push_back(n->name);
        if (n->then) n->then();
    }

    engine::Time time_;
    FrameScheduler scheduler_{time_};
    std::vector<std::unique_ptr<Named>> calls_;
    std::vector<std::string> journal_;
};

TEST_F(SchedulerTest, CallsRunByDueTimeThenCreationAndOnlyOnce) {
    Call(0.25, "late");
    Call(0.05, "first");
    Call(0.05, "second");
    const auto cancelled = Call(0.05, "cancelled");
    EXPECT_TRUE(scheduler_.Cancel(cancelled));
    EXPECT_FALSE(scheduler_.Cancel(cancelled));
    EXPECT_EQ(scheduler_.PendingTimerCount(), 3u);
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"first", "second"}));
    Frame();
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"first", "second", "late"}));
    Frame();
    EXPECT_EQ(journal_.size(), 3u);
    EXPECT_EQ(scheduler_.PendingTimerCount(), 0u);
}

TEST_F(SchedulerTest, ATimerCancelledOrAddedByAnotherWaitsAsItShould) {
    FrameScheduler::TimerId victim = 0;
    Call(0.05, "canceller", [&] {
        EXPECT_TRUE(scheduler_.Cancel(victim));
        Call(0.0, "added");  // due at once, yet it waits for the next frame
    });
    victim = Call(0.05, "victim");
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"canceller"}));
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"canceller", "added"}));
}

TEST_F(SchedulerTest, AStreamTimerAddedAndDisposedInsideATimerNeverFires) {
    int fired = 0;
    DisposablePtr inner;
    Call(0.05, "outer", [&] {
        inner = scheduler_.Timer(0.0).Subscribe([&](const int64_t&) { ++fired; });
        inner->Dispose();
    });
    Frame();
    Frame();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scheduler_.PendingTimerCount(), 0u);
}

// Holds a timer of its own and cancels it when destroyed, as an owner captured by a closure would.
struct CancelsOnDestruction {
    FrameScheduler* scheduler;
    DisposablePtr held;
    ~CancelsOnDestruction() {
        if (held) held->Dispose();
    }
};

TEST_F(SchedulerTest, AClosureWhoseDestructionCancelsAnotherTimerFindsTheListsWhole) {
    int kept = 0;
    auto owner = std::make_shared<CancelsOnDestruction>();
    owner->scheduler = &scheduler_;
    owner->held = scheduler_.Timer(10.0).Subscribe([&](const int64_t&) { ++kept; });
    std::vector<DisposablePtr> crowd;
    for (int i = 0; i < 20; ++i) crowd.push_back(scheduler_.Timer(10.0).Subscribe([&](const int64_t&) { ++kept; }));
    // The one-shot's closure holds the last reference to the owner: it dies after the timer fires.
    int fired = 0;
    auto once = scheduler_.Timer(0.05).Subscribe([owner, &fired](const int64_t&) { ++fired; });
    owner.reset();
    Frame();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scheduler_.PendingTimerCount(), 20u) << "the owner's timer went with it, the crowd stays";
    // Clearing from inside a timer stops everything without pulling the list from under the walk.
    Call(0.05, "clearer", [&] { scheduler_.Clear(); });
    Call(0.05, "after");
    Frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"clearer"}));
    EXPECT_EQ(scheduler_.PendingTimerCount(), 0u);
    EXPECT_EQ(kept, 0);
}

TEST_F(SchedulerTest, AHandleOutlivingItsSchedulerDoesNothing) {
    DisposablePtr handle;
    {
        engine::Time time;
        FrameScheduler scheduler(time);
        handle = scheduler.Timer(1.0).Subscribe([](const int64_t&) {});
    }
    handle->Dispose();
    SUCCEED();
}

}  // namespace
