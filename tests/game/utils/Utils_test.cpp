/*
 * Checks the Utils helpers that clear a parent's children, rebuild a layout one frame later and
 * settle a promise at most once. The first two run in an engine fixture, where Frames(n) advances
 * time, OnDestroy hooks write object names to a journal and layoutRebuilt hooks record each
 * rebuild. The promise cases need no engine: callbacks write to calls_, which is cleared between
 * steps so that a check sees only what ran since.
 */
#include "game/utils/Utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/promise/Promise.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Promise;
using engine::PromiseState;

namespace {

using Journal = std::vector<std::string>;

// Writes the name of its object when that object is destroyed, so one journal shared by several
// recorders shows the order in which they went. It keeps only a pointer, so the journal must
// outlive the component.
struct DestroyRecorder : engine::Component {
    Journal* journal;
    explicit DestroyRecorder(Journal& j) : journal(&j) {}
    void OnDestroy() override { journal->push_back(gameObject().name()); }
};

// Asks for the rebuild from inside its own Update.
struct RebuildOnUpdate : engine::Component {
    // Must be set before the first frame, since Update dereferences it without a check.
    engine::RectTransform* target = nullptr;
    bool destroyTarget = false;
    bool asked = false;
    void Update() override {
        if (asked) return;
        // Limits the component to one request, so a second rebuild in a later frame could not come
        // from asking again.
        asked = true;
        Utils::ForceRebuildLayoutOnNextFrame(*target);
        // Comes after the request, so the rebuild is already pending when its rectangle is marked
        // for destruction.
        if (destroyTarget) engine::Destroy(target->gameObject());
    }
};

// The journal outlives the engine, whose shutdown still runs destruction hooks.
class UtilsTest : public EngineTest {
protected:
    // A derived class's members are destroyed before its base, so journal_ would be gone by the
    // time EngineTest released the engine. Resetting it here lets the last OnDestroy hooks write
    // to a live journal.
    ~UtilsTest() override { engine_.reset(); }
    Journal journal_;
};

TEST_F(UtilsTest, ClearTransformChildsWithoutChildrenDoesNothing) {
    auto& list = GameObject::Create("list");
    // The recorder sits on the list itself, so an entry in the journal would mean that the parent
    // was destroyed.
    list.AddComponent<DestroyRecorder>(journal_);
    Utils::ClearTransformChilds(list.transform());
    Frames(1);
    EXPECT_TRUE(journal_.empty());
    EXPECT_FALSE(list.IsMarkedForDestroy());
}

TEST_F(UtilsTest, ClearTransformChildsDestroysEveryChildLastFirstAtTheEndOfTheFrame) {
    auto& list = GameObject::Create("list");
    // Refs, because the objects are gone after the frame and the test still has to ask about them.
    std::vector<engine::Ref<GameObject>> children;
    for (const char* name : {"first", "second", "third"}) {
        auto& child = GameObject::Create(name, &list.transform());
        child.AddComponent<DestroyRecorder>(journal_);
        children.emplace_back(child);
    }
    // Hangs below "second", to show where a deeper object falls in the order of destruction.
    GameObject::Create("grandchild", &children[1]->transform()).AddComponent<DestroyRecorder>(journal_);

    Utils::ClearTransformChilds(list.transform());
    EXPECT_TRUE(journal_.empty()) << "nothing goes before the end of the frame";
    for (auto& c : children) {
        ASSERT_TRUE(c) << "still readable this frame";
        EXPECT_TRUE(c->IsMarkedForDestroy());
        EXPECT_EQ(c->transform().parent(), &list.transform()) << "still in place under the parent";
    }
    EXPECT_EQ(list.transform().childCount(), 0) << "the engine no longer enumerates marked children";

    Frames(1);
    // The children go from last to first, and a grandchild goes before its own parent, hence
    // "grandchild" ahead of "second".
    EXPECT_EQ(journal_, (Journal{"third", "grandchild", "second", "first"}));
    for (auto& c : children) EXPECT_FALSE(c);
    EXPECT_TRUE(engine::Exists(&list));
}

TEST_F(UtilsTest, ForceRebuildLayoutOnNextFrameRebuildsOnceInTheNextFrame) {
    auto& rect = GameObject::Create("label").AddComponent<engine::RectTransform>();
    std::vector<int64_t> frames;
    auto hook = rect.layoutRebuilt.Add([&](engine::RectTransform&) { frames.push_back(Engine().time().frameCount()); });

    // Two frames pass first, so the request falls between frames 2 and 3 and the rebuild is due in
    // frame 3. The three frames run afterwards also show that it does not repeat in frame 4 or 5.
    Frames(2);
    Utils::ForceRebuildLayoutOnNextFrame(rect);
    EXPECT_EQ(rect.layoutRebuildCount(), 0) << "not inside the call";
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{3}));
    EXPECT_EQ(rect.layoutRebuildCount(), 1);
    // The hook captures the local frames by reference, so it is taken off before that vector goes
    // out of scope.
    hook->Dispose();
}

TEST_F(UtilsTest, ForceRebuildLayoutAskedDuringAFrameWaitsForTheNextOne) {
    auto& rect = GameObject::Create("label").AddComponent<engine::RectTransform>();
    auto& asker = GameObject::Create("button").AddComponent<RebuildOnUpdate>();
    asker.target = &rect;
    std::vector<int64_t> frames;
    auto hook = rect.layoutRebuilt.Add([&](engine::RectTransform&) { frames.push_back(Engine().time().frameCount()); });

    Frames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{2})) << "asked in frame 1's Update, the frame streams of frame 1 do not count";
    hook->Dispose();
}

TEST_F(UtilsTest, ForceRebuildLayoutOfARectangleDestroyedFirstDoesNothing) {
    int rebuilds = 0;
    auto count = [&](engine::RectTransform&) { ++rebuilds; };

    // Asked between frames, then destroyed at once.
    auto& early = GameObject::Create("early");
    auto& earlyRect = early.AddComponent<engine::RectTransform>();
    auto earlyHook = earlyRect.layoutRebuilt.Add(count);
    Utils::ForceRebuildLayoutOnNextFrame(earlyRect);
    // The request is still pending here. earlyRect refers to a destroyed component from this line
    // on and must not be used.
    engine::DestroyImmediate(&early);

    // Asked in a frame's Update, and destroyed at the end of that frame.
    auto& late = GameObject::Create("late");
    auto& lateRect = late.AddComponent<engine::RectTransform>();
    auto lateHook = lateRect.layoutRebuilt.Add(count);
    auto& asker = GameObject::Create("button").AddComponent<RebuildOnUpdate>();
    asker.target = &lateRect;
    asker.destroyTarget = true;

    Frames(3);
    // Both hooks raise the same counter, so zero covers the early and the late rectangle together.
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << "no dead rectangle is touched";
}

TEST_F(UtilsTest, ForceRebuildLayoutThatIsNeverRunDiesWithTheEngine) {
    auto& rect = GameObject::Create("label").AddComponent<engine::RectTransform>();
    Utils::ForceRebuildLayoutOnNextFrame(rect);
    engine_.reset();  // the pending subscription goes with the engine; ASan checks nothing dangles
    SUCCEED();
}

// Promise side: the pending cases settle it, the settled ones leave it as it was and run nothing.
class UtilsPromiseTest : public ::testing::Test {
protected:
    // Wraps the text in a runtime_error, so a catch callback can rethrow it and read back which
    // rejection got through.
    std::exception_ptr Error(const char* what) { return std::make_exception_ptr(std::runtime_error(what)); }
    Journal calls_;
};

TEST_F(UtilsPromiseTest, ResolveOnceSettlesOnlyAPendingPromise) {
    auto watch = [this](const std::shared_ptr<Promise<>>& p) {
        p->Then([this] { calls_.push_back("then"); })->Catch([this](std::exception_ptr) { calls_.push_back("catch"); });
    };

    auto pending = Promise<>::Create();
    watch(pending);
    Utils::ResolveOnce(*pending);
    EXPECT_EQ(pending->CurState(), PromiseState::Resolved);
    EXPECT_EQ(calls_, (Journal{"then"}));
    calls_.clear();
    Utils::ResolveOnce(*pending);  // a second resolve is ignored, not a logic_error
    EXPECT_TRUE(calls_.empty());

    auto rejected = Promise<>::Create();
    rejected->Reject(Error("cancelled"));
    watch(rejected);
    calls_.clear();  // attaching a catch to a rejected promise runs it at once
    Utils::ResolveOnce(*rejected);
    EXPECT_EQ(rejected->CurState(), PromiseState::Rejected);
    EXPECT_TRUE(calls_.empty()) << "no callback runs";
}

TEST_F(UtilsPromiseTest, ResolveOnceWithAValueAndRejectOnce) {
    auto p = Promise<int>::Create();
    p->Then([this](const int& v) { calls_.push_back("then " + std::to_string(v)); });
    p->Catch([this](std::exception_ptr) { calls_.push_back("catch"); });
    // The first call settles the promise. The resolve with 8 and the rejection after it change
    // neither the value nor the state, and run no callback.
    Utils::ResolveOnce(*p, 7);
    Utils::ResolveOnce(*p, 8);
    Utils::RejectOnce(*p, Error("late"));
    EXPECT_EQ(p->Value(), 7);
    EXPECT_EQ(calls_, (Journal{"then 7"}));

    auto q = Promise<std::string>::Create();
    q->Then([this](const std::string& v) { calls_.push_back("then " + v); });
    // An exception_ptr cannot be read directly, so it is rethrown to get at its message. The
    // message tells the first rejection, "closed", from the ignored "twice".
    q->Catch([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::runtime_error& err) {
            calls_.push_back(std::string("catch ") + err.what());
        }
    });
    // Drops "then 7", left over from the first promise, so the journal below holds only q's calls.
    calls_.clear();
    Utils::RejectOnce(*q, Error("closed"));
    Utils::RejectOnce(*q, Error("twice"));
    Utils::ResolveOnce(*q, "late");
    EXPECT_EQ(q->CurState(), PromiseState::Rejected);
    EXPECT_EQ(calls_, (Journal{"catch closed"}));

    auto v = Promise<>::Create();
    Utils::RejectOnce(*v, Error("void"));
    EXPECT_EQ(v->CurState(), PromiseState::Rejected);
}

}  // namespace
