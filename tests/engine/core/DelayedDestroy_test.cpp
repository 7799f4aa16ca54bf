// Destroy with a delay: marked in the first frame in which the delay has passed on the scaled clock,
// where the frame's timers fire (after the Update hooks, before LateUpdate), earliest due first.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Noted : Component {
    Journal* journal;
    std::string tag;
    // Keeps only the journal's address, so the journal must outlive every component that writes to
    // it.
    Noted(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Update() override { journal->push_back(tag + ".Update"); }
    void LateUpdate() override { journal->push_back(tag + ".Late"); }
    void OnDestroy() override { journal->push_back(tag + ".OnDestroy"); }
};

class DelayedDestroyTest : public EngineTest {
protected:
    DelayedDestroyTest() { Engine().time().SetFixedDeltaTime(1.0f); }
    // Members of a derived class are destroyed before those of its base, so j would go before
    // engine_. Resetting the engine here lets its last OnDestroy hooks write into a journal that
    // still exists.
    ~DelayedDestroyTest() override { engine_.reset(); }
    // Frames until the handle reads null, at most `limit`.
    int FramesUntilGone(const Ref<GameObject>& ref, int limit) {
        // A frame is run before the handle is tested, so an object that goes at the end of the
        // very next frame gives 1, not 0. An object that survives all the frames gives -1.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!ref) return i;
        }
        return -1;
    }
    Journal j;
};

struct DelayCase {
    const char* name;
    float delay;
    float timeScale;
    int frames;  // until it is gone (-1: not within 120 frames)
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class DelayedDestroyTimes : public DelayedDestroyTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTimes, GoesInTheFirstFrameThatReachesTheDelayOnTheScaledClock) {
    const DelayCase& c = GetParam();
    // Set before Destroy is called, so the whole delay is measured at this speed.
    Engine().time().SetTimeScale(c.timeScale);
    Ref<GameObject> ref(GameObject::Create("temp"));
    Destroy(ref.get(), c.delay);
    EXPECT_EQ(FramesUntilGone(ref, 120), c.frames);
}

// A frame lasts 1/60 s. A delay of 0.5 s is 30 frames, and 0.51 s is 30.6, so frame 31 is the
// first to reach it. At half speed each frame adds only 1/120 s, which makes 0.5 s take 60. At
// scale 0 the clock stands still and 0.1 s is never reached.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTimes,
                         testing::Values(DelayCase{"NoDelay", 0.0f, 1.0f, 1}, DelayCase{"ExactFrames", 0.5f, 1.0f, 30},
                                         DelayCase{"BetweenFrames", 0.51f, 1.0f, 31},
                                         DelayCase{"HalfSpeed", 0.5f, 0.5f, 60},
                                         DelayCase{"Paused", 0.1f, 0.0f, -1}),
                         [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST_F(DelayedDestroyTest, ADelayThatIsNotANumberKeepsTheTargetWithAnErrorAndOthersStillGo) {
    Ref<GameObject> kept(GameObject::Create("kept"));
    Ref<GameObject> first(GameObject::Create("first"));
    Ref<GameObject> second(GameObject::Create("second"));
    Destroy(second.get(), 0.2f);
    // NaN compares false with every number, so it has no place in an order by due time. It is
    // given between two valid calls, with the later due one first, to show that neither their
    // order nor their timing is disturbed.
    Destroy(kept.get(), std::nanf(""));
    Destroy(first.get(), 0.1f);
    EXPECT_TRUE(log_.Contains("Destroy of kept was given a delay that is not a number; it is not destroyed"));
    EXPECT_EQ(FramesUntilGone(first, 60), 6);
    // The second is due at 0.2 s, which is frame 12. Six frames have already run while waiting for
    // the first, so six remain.
    EXPECT_EQ(FramesUntilGone(second, 60), 6);
    Frames(60);
    EXPECT_TRUE(kept);
}

TEST_F(DelayedDestroyTest, MarksAfterTheUpdatesAndBeforeTheLateUpdatesOfItsFrame) {
    auto& go = GameObject::Create("temp");
    go.AddComponent<Noted>(j, "temp");
    Frames(1);
    // A delay of exactly one frame comes due in the next frame. The journal is cleared afterwards
    // to drop the entries of the first one.
    Destroy(&go, 1.0f / 60);
    j.clear();
    Frames(1);
    // There is no temp.Late: the object was marked before the LateUpdate hooks and gets no more of
    // them, though it is freed only at the end of the frame.
    EXPECT_EQ(j, (Journal{"temp.Update", "temp.OnDestroy"}));
}

TEST_F(DelayedDestroyTest, DueTogetherTheyGoEarliestDueFirstThenInCallOrder) {
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto& go = GameObject::Create(name);
        // Disabled components get no Update or LateUpdate, so the journal holds nothing but the
        // destruction order.
        go.AddComponent<Noted>(j, name).SetEnabled(false);
        made.push_back(&go);
    }
    Frames(1);
    // In frames the delays are 3.0, 2.4, 2.7 and 2.4, so all four first come due in frame 3.
    // Sorted by due time that gives b and d, then c, then a; b and d tie and keep the order of
    // their calls.
    Destroy(made[0], 0.05f);
    Destroy(made[1], 0.04f);
    Destroy(made[2], 0.045f);
    Destroy(made[3], 0.04f);
    j.clear();
    Frames(3);
    EXPECT_EQ(j, (Journal{"b.OnDestroy", "d.OnDestroy", "c.OnDestroy", "a.OnDestroy"}));
}

TEST_F(DelayedDestroyTest, ATargetGoneBeforeItsTimeIsSkipped) {
    auto& go = GameObject::Create("holder");
    auto& part = go.AddComponent<Noted>(j, "part");
    auto& other = GameObject::Create("other");
    Destroy(&part, 0.1f);
    Destroy(&other, 0.1f);
    Destroy(&go, 0.2f);
    Destroy(go);  // gone first, taking the component with it
    Frames(1);
    Ref<GameObject> next(GameObject::Create("next"));  // may take a freed address
    // Runs past 0.1 s (frame 6) and 0.2 s (frame 12), so the pending calls for the part and its
    // holder both come due after their targets are gone. They must neither log an error nor hit
    // the new object.
    Frames(20);
    EXPECT_TRUE(next);
    EXPECT_EQ(j, (Journal{"part.OnDestroy"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(DelayedDestroyTest, AComponentGoesAloneAndASecondCallChangesNothing) {
    auto& go = GameObject::Create("holder");
    auto& part = go.AddComponent<Noted>(j, "part");
    part.SetEnabled(false);
    Ref<Component> ref(part);
    Destroy(&part, 0.1f);
    // The earlier call wins: 0.05 s is frame 3, while the first call is due in frame 6. The
    // component is therefore still there after two frames and gone after the third.
    Destroy(&part, 0.05f);
    Frames(2);
    EXPECT_TRUE(ref) << "not before the earlier of the two";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(go));
    // Passes frame 6, where the other call finds its target gone. A single OnDestroy entry shows
    // that it did nothing.
    Frames(6);
    EXPECT_EQ(j, (Journal{"part.OnDestroy"}));
}

}  // namespace
