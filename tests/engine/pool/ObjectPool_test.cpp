/*
 * Checks the object pool's contract, first with plain pointers and then with scene objects. The
 * plain tests give the pool callbacks that write to a journal, so the order of create, get,
 * release and destroy can be compared as text along with the counts. The scene tests use callbacks
 * that activate, deactivate and destroy game objects, which adds destruction that waits for the
 * end of a frame and objects that vanish behind the pool's back. In both, released objects come
 * back last in, first out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/pool/ObjectPool.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Item {
    int id;
};

// A pool of raw pointers whose callbacks write "create 1", "get 1", ... into a journal.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so the pool must not outlive it; the tests keep theirs as
    // locals.
    ObjectPool<Item*> MakePool(int maxSize = 100, bool collectionCheck = true) {
        return ObjectPool<Item*>(
            [this] {
                // The id is worked out before the item is added, so the first is 1 and ids follow
                // the order of creation.
                items_.push_back(std::make_unique<Item>(Item{static_cast<int>(items_.size()) + 1}));
                Note("create", items_.back().get());
                return items_.back().get();
            },
            [this](Item* i) { Note("get", i); }, [this](Item* i) { Note("release", i); },
            [this](Item* i) { Note("destroy", i); }, collectionCheck, 10, maxSize);
    }
    void Note(const char* what, const Item* i) { journal_.push_back(std::string(what) + " " + std::to_string(i->id)); }

    // Owns the items for the whole test. The destroy callback only writes a note, so pointers and
    // ids remain readable after a "destroy", and growth of the vector does not move the items
    // themselves.
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::string> journal_;
};

TEST_F(ObjectPoolTest, GetHandsOutTheMostRecentlyReleasedFirstAndCreatesOnlyWhenEmpty) {
    auto pool = MakePool();
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    // Released in the order a, c, b, which differs from the order of creation, so the gets below
    // can only match if the pool goes by release order.
    pool.Release(a);
    pool.Release(c);
    pool.Release(b);
    journal_.clear();

    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get()->id, 4);
    // The get callback runs on both paths, after create on the second.
    EXPECT_THAT(journal_, ElementsAre("get 2", "get 3", "get 1", "create 4", "get 4"));
}

TEST_F(ObjectPoolTest, CountsFollowGetsReleasesAndClear) {
    auto pool = MakePool();
    struct Expect {
        int all, active, inactive;
    };
    auto check = [&](Expect e, const char* when) {
        EXPECT_EQ(pool.CountAll(), e.all) << when;
        EXPECT_EQ(pool.CountActive(), e.active) << when;
        EXPECT_EQ(pool.CountInactive(), e.inactive) << when;
    };
    check({0, 0, 0}, "new");
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    check({3, 3, 0}, "three out");
    pool.Release(a);
    pool.Release(b);
    check({3, 1, 2}, "two back");
    // Takes b, the last one released, and leaves it out to the end; a is now the only one pooled.
    pool.Get();
    check({3, 2, 1}, "one reused");
    // Destroys a alone, so the total falls from 3 to 2. The objects still out go on counting and
    // can be released later, as c is.
    pool.Clear();
    check({2, 2, 0}, "cleared with two out");
    pool.Release(c);
    check({2, 1, 1}, "one back after clear");
}

TEST_F(ObjectPoolTest, AReleaseBeyondMaxSizeRunsTheReleaseCallbackThenDestroysTheObject) {
    auto pool = MakePool(/*maxSize=*/2);
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    journal_.clear();
    pool.Release(a);
    pool.Release(b);
    // The pool already holds its two, so this one is destroyed and leaves the total, which drops
    // from 3 to 2. The two kept before it are untouched, with b still on top.
    pool.Release(c);
    EXPECT_THAT(journal_, ElementsAre("release 1", "release 2", "release 3", "destroy 3"));
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.Get(), b);
}

TEST_F(ObjectPoolTest, ReleasingAnObjectAlreadyInThePoolThrowsAndChangesNothing) {
    auto pool = MakePool();
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    journal_.clear();
    // Caught by hand because the message is compared too. The empty journal afterwards shows that
    // the check comes before the release callback.
    try {
        pool.Release(a);  // not the top one: the whole pool is checked
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ObjectPool: trying to release an object that has already been released to the pool");
    }
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.CountAll(), 2);
}

TEST_F(ObjectPoolTest, WithoutTheCheckADoubleReleaseIsKeptTwice) {
    auto pool = MakePool(100, /*collectionCheck=*/false);
    Item* a = pool.Get();
    pool.Release(a);
    EXPECT_NO_THROW(pool.Release(a));
    // Two inactive entries now stand for one item; without the check, avoiding this is up to the
    // caller.
    EXPECT_EQ(pool.CountInactive(), 2);
}

TEST_F(ObjectPoolTest, ClearDestroysThePooledObjectsOldestFirstAndLeavesTheOnesHandedOut) {
    auto pool = MakePool();
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Get();  // stays out
    pool.Release(a);
    pool.Release(b);
    journal_.clear();
    pool.Dispose();
    EXPECT_THAT(journal_, ElementsAre("destroy 1", "destroy 2"));
    EXPECT_EQ(pool.CountInactive(), 0);
    // Items 1 and 2 were destroyed and 3 is still out, so the pool has to create a fourth. It also
    // shows that a pool can still be used after Dispose.
    EXPECT_EQ(pool.Get()->id, 4) << "a cleared object is never handed out again";
}

TEST_F(ObjectPoolTest, ADestroyCallbackMayReleaseIntoThePoolItIsClearing) {
    // Declared before the pool, so the items outlive it.
    std::vector<std::unique_ptr<Item>> items;
    ObjectPool<Item*>* self = nullptr;
    Item* stillOut = nullptr;
    ObjectPool<Item*> pool(
        [&] {
            items.push_back(std::make_unique<Item>(Item{static_cast<int>(items.size()) + 1}));
            return items.back().get();
        },
        nullptr, nullptr, [&](Item*) { self->Release(stillOut); });
    // The destroy callback reaches the pool through this pointer, so it must be set before
    // anything is destroyed.
    self = &pool;
    Item* a = pool.Get();
    stillOut = pool.Get();
    pool.Release(a);
    // Destroying a releases stillOut in the middle of the clear. That release must neither be lost
    // nor swept away by the same clear: the total goes from 2 to 1, and the one left is pooled.
    pool.Clear();
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.Get(), stillOut);
}

TEST_F(ObjectPoolTest, BadSettingsAreRefused) {
    // The last argument is the maximum size, and zero is refused. The next check refuses a missing
    // create function, while the other callbacks may be null.
    EXPECT_THROW(ObjectPool<Item*>([] { return nullptr; }, nullptr, nullptr, nullptr, true, 10, 0),
                 std::invalid_argument);
    EXPECT_THROW(ObjectPool<Item*>(nullptr), std::invalid_argument);
}

TEST_F(ObjectPoolTest, ACreateThatYieldsNullIsNotCountedAndGetsNoCallback) {
    int gets = 0;
    ObjectPool<Item*> pool([] { return static_cast<Item*>(nullptr); }, [&](Item*) { ++gets; });
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(gets, 0);
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.CountActive(), 0);
}

TEST_F(ObjectPoolTest, AScopedHandleReleasesOnExitUnlessDetached) {
    auto pool = MakePool();
    Item* kept = nullptr;
    {
        auto handle = pool.GetScoped();
        // Ownership passes to moved, so only one of the two handles releases at the end of the
        // block. A second release of the same item would throw, since the collection check is on.
        auto moved = std::move(handle);
        EXPECT_FALSE(handle.owns());
        EXPECT_EQ(moved.get()->id, 1);
    }
    EXPECT_EQ(pool.CountInactive(), 1);
    {
        auto handle = pool.GetScoped();
        // Detach hands the item to the caller, so leaving the block returns nothing and the pool
        // stays empty.
        kept = handle.Detach();
    }
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(kept->id, 1);
}

// Pooled scene objects: the usual callbacks switch them on and off and destroy them.
class GameObjectPoolTest : public EngineTest {
protected:
    ObjectPool<Ref<GameObject>> MakePool(int maxSize = 100) {
        return ObjectPool<Ref<GameObject>>(
            [this] { return Ref<GameObject>(&GameObject::Create("pooled " + std::to_string(++created_))); },
            [](const Ref<GameObject>& go) { go->SetActive(true); },
            [](const Ref<GameObject>& go) { go->SetActive(false); },
            [](const Ref<GameObject>& go) { Destroy(go); }, true, 10, maxSize);
    }
    int created_ = 0;
};

TEST_F(GameObjectPoolTest, GetActivatesReleaseDeactivatesAndOverflowDestroysAtTheEndOfTheFrame) {
    auto pool = MakePool(/*maxSize=*/1);
    Ref<GameObject> a = pool.Get();
    Ref<GameObject> b = pool.Get();
    EXPECT_TRUE(a->activeSelf());
    pool.Release(a);
    pool.Release(b);
    EXPECT_FALSE(a->activeSelf());
    // Still readable although b was over the limit: the release callback has switched it off, but
    // Destroy takes effect only when the frame ends.
    EXPECT_FALSE(b->activeSelf());
    Frames(1);
    EXPECT_TRUE(a.exists());
    EXPECT_FALSE(b.exists()) << "the release beyond the maximum destroys";
    Ref<GameObject> again = pool.Get();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(GameObjectPoolTest, ReleasingTheSameObjectTwiceThrows) {
    auto pool = MakePool();
    Ref<GameObject> a = pool.Get();
    pool.Release(a);
    Ref<GameObject> sameObject(&*a);  // another handle, same object
    // The throw shows that the check compares the objects referred to, not the handles.
    EXPECT_THROW(pool.Release(sameObject), std::invalid_argument);
}

TEST_F(GameObjectPoolTest, ObjectsDestroyedElsewhereAreSkippedAndStopCounting) {
    auto pool = MakePool();
    Ref<GameObject> a = pool.Get();
    Ref<GameObject> b = pool.Get();
    Ref<GameObject> c = pool.Get();
    pool.Release(a);
    pool.Release(b);
    DestroyImmediate(b.get());  // gone with its scene while pooled
    DestroyImmediate(c.get());  // gone while handed out
    // Releasing a dead reference neither throws nor adds it to the pool, and c stops counting as
    // active.
    pool.Release(c);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.Get(), a) << "the destroyed one on top is passed over";
    // Three were created and two destroyed from outside, which leaves a alone, now handed out.
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
}

TEST_F(GameObjectPoolTest, DisposeDestroysTheInactiveObjectsOnly) {
    auto pool = MakePool();
    Ref<GameObject> out = pool.Get();
    Ref<GameObject> in = pool.Get();
    pool.Release(in);
    pool.Dispose();
    // Dispose goes through the same deferred Destroy, so a frame has to pass before the object is
    // gone.
    Frames(1);
    EXPECT_FALSE(in.exists());
    EXPECT_TRUE(out.exists());
    EXPECT_TRUE(out->activeSelf());
}

}  // namespace
