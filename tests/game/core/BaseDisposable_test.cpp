/*
 * Checks BaseDisposable's disposal order, its handling of exceptions and the moment at which
 * memory is released. Small probe types append names to a shared journal or count calls, so a test
 * compares the recorded order with the expected one. Owners collect children through AddDispose
 * and scene objects through AddObject; Dispose then walks the children, runs the owner's hook and
 * marks the scene objects for destruction. With an engine present, disposed children and destroyed
 * objects go at the end of a frame, so tests step one frame before they look at what was freed.
 * The last test runs with no engine, where release is immediate.
 */
#include "game/core/BaseDisposable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/core/ReactiveEvent.h"
#include "tests/support/EngineFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Writes its name into the journal each time its clean-up hook runs.
class Probe : public BaseDisposable {
public:
    // The journal is kept by address, so it has to outlive the probe, including a probe whose
    // release waits for the end of a frame.
    Probe(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

protected:
    void OnDispose() override { journal_->push_back(name_); }

private:
    Journal* journal_;
    std::string name_;
};

// Counts calls rather than setting a flag, so a second disposal of the same object shows up as 2.
class Counting : public engine::IDisposable {
public:
    void Dispose() override { ++count; }
    int count = 0;
};

// The expected log lines contain this type's name, so renaming it means changing those strings
// too. The failure is passed in as a function because the tests need both a standard exception and
// a thrown int.
class ThrowingChild : public engine::IDisposable {
public:
    explicit ThrowingChild(std::function<void()> fail) : fail_(std::move(fail)) {}
    void Dispose() override { fail_(); }

private:
    std::function<void()> fail_;
};

// Throws from the hook rather than from a child. The flag picks between an exception that carries
// a message and a bare int, which has none to log.
class ThrowingOwner : public BaseDisposable {
public:
    explicit ThrowingOwner(bool standardException) : standard_(standardException) {}

protected:
    void OnDispose() override {
        if (standard_) throw std::runtime_error("boom");
        throw 42;
    }

private:
    bool standard_;
};

// Writes its tag into the journal when the engine destroys it.
struct DestroyRecorder : engine::Component {
    DestroyRecorder(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void OnDestroy() override { journal->push_back(tag); }
    Journal* journal;
    std::string tag;
};

// A child disposed by its owner from inside one of the child's own handlers must outlive the handler.
// Both kinds of child: one of ours, and a plain disposable that is not.
template <class Base>
class SelfDisposingChild : public Base {
public:
    // Keeps the address of the caller's shared_ptr, not a copy. A copy would hold the owner alive
    // through its own child, and the handler could no longer drop the last reference.
    SelfDisposingChild(ReactiveEvent<>& trigger, std::shared_ptr<BaseDisposable>& ownerHolder)
        : ownerHolder_(&ownerHolder) {
        subscription_ = trigger.SubscribeWithSkip([this] {
            (*ownerHolder_)->Dispose();  // drops the owner's reference to this child
            ownerHolder_->reset();       // and the last reference to the owner
            ++handled;                   // still our own memory
        });
    }
    void Dispose() override {
        disposed = true;
        subscription_->Dispose();
        // The constexpr test drops this call from the plain IDisposable version, which does not
        // derive from BaseDisposable and would not compile with it.
        if constexpr (std::is_same_v<Base, BaseDisposable>) BaseDisposable::Dispose();
    }
    int handled = 0;
    bool disposed = false;

private:
    std::shared_ptr<BaseDisposable>* ownerHolder_;
    engine::DisposablePtr subscription_;
};

}  // namespace

// Destruction hooks write into the journal, so the engine goes before it.
class BaseDisposableTest : public EngineTest {
protected:
    // The journal is a member of this class and would be destroyed before the base fixture's
    // engine. Resetting the engine in the destructor body lets the remaining OnDestroy hooks write
    // while the journal still exists.
    ~BaseDisposableTest() override { engine_.reset(); }

    std::shared_ptr<Probe> NewProbe(const std::string& name) { return std::make_shared<Probe>(j, name); }
    engine::GameObject& NewObject(const std::string& name) {
        auto& go = engine::GameObject::Create(name);
        go.AddComponent<DestroyRecorder>(j, name);
        return go;
    }

    // The owner is taken by value and callers pass a temporary, so this parameter is the only
    // strong reference to it. The child's handler resets this very variable, after which the weak
    // pointers alone tell whether the memory is still held.
    template <class Child>
    void ExpectChildOutlivesItsOwnHandler(std::shared_ptr<BaseDisposable> owner) {
        j.clear();
        ReactiveEvent<> trigger;
        auto child = std::make_shared<Child>(trigger, owner);
        std::weak_ptr<Child> childAlive = child;
        std::weak_ptr<BaseDisposable> ownerAlive = owner;
        // Moving the child in leaves the owner's list with the only lasting reference. A copy kept
        // here would make the later expiry checks fail.
        owner->AddDispose(std::move(child));

        // The handler runs inside this call: it disposes the owner, which disposes the child, then
        // clears the owner variable and increments handled in the child.
        trigger.Notify();

        ASSERT_FALSE(childAlive.expired());
        EXPECT_EQ(childAlive.lock()->handled, 1);
        EXPECT_TRUE(childAlive.lock()->disposed);
        EXPECT_FALSE(ownerAlive.expired());
        EXPECT_EQ(j, (Journal{"owner"}));

        // The owner variable is null by now, so a handler that still ran would dereference it.
        trigger.Notify();
        EXPECT_EQ(childAlive.lock()->handled, 1) << "the child's subscription was disposed with it";

        // One frame ends the deferred hold on both objects.
        Frames(1);
        EXPECT_TRUE(childAlive.expired());
        EXPECT_TRUE(ownerAlive.expired());
    }

    Journal j;
};

TEST_F(BaseDisposableTest, DisposesChildrenNewestFirstThenRunsItsOwnHook) {
    auto owner = NewProbe("owner");
    owner->AddDispose(NewProbe("A"));
    owner->AddDispose(NewProbe("B"));
    owner->AddDispose(NewProbe("C"));

    owner->Dispose();

    EXPECT_EQ(j, (Journal{"C", "B", "A", "owner"}));
    EXPECT_TRUE(owner->isDisposed());
    ASSERT_TRUE(owner->disposables().has_value()) << "the list is emptied, not dropped";
    EXPECT_TRUE(owner->disposables()->empty());
}

TEST_F(BaseDisposableTest, AddDisposeHandsBackItsArgumentAndCountsEveryRegistration) {
    auto owner = NewProbe("owner");
    auto counting = std::make_shared<Counting>();

    EXPECT_EQ(owner->AddDispose(counting), counting);
    owner->AddDispose(counting);
    owner->Dispose();

    EXPECT_EQ(counting->count, 2) << "registered twice, disposed twice";
}

TEST_F(BaseDisposableTest, NoneIsIgnoredAndCreatesNoList) {
    auto owner = NewProbe("owner");

    EXPECT_EQ(owner->AddDispose(std::shared_ptr<Probe>()), nullptr);
    EXPECT_EQ(owner->AddDispose(engine::DisposablePtr()), nullptr);
    EXPECT_EQ(owner->AddDispose(nullptr), nullptr);
    EXPECT_FALSE(owner->disposables().has_value());

    owner->Dispose();
    EXPECT_EQ(j, (Journal{"owner"})) << "an owner with nothing registered only runs its hook";
    EXPECT_FALSE(owner->disposables().has_value());
    EXPECT_FALSE(owner->sceneObjects().has_value());
}

TEST_F(BaseDisposableTest, LaterDisposeCallsRunOnlyTheHookAgain) {
    auto owner = NewProbe("owner");
    auto early = std::make_shared<Counting>();
    owner->AddDispose(early);
    owner->Dispose();
    // Drops the entry of the first Dispose, so the two entries expected below belong to the two
    // repeated calls.
    j.clear();

    owner->Dispose();
    owner->Dispose();

    EXPECT_EQ(j, (Journal{"owner", "owner"}));
    EXPECT_EQ(early->count, 1) << "the child walk runs on the first call only";
}

TEST_F(BaseDisposableTest, AChildAddedAfterDisposeIsDisposedAtOnce) {
    auto owner = NewProbe("owner");
    owner->Dispose();

    auto late = std::make_shared<Counting>();
    EXPECT_EQ(owner->AddDispose(late), late);
    EXPECT_EQ(late->count, 1);
    // Accepts either no list or an empty one, since the rule is only that the late child is not
    // stored.
    EXPECT_TRUE(owner->disposables().value_or(std::vector<engine::DisposablePtr>{}).empty()) << "nothing is kept";

    // The usual shape: a late subscription whose callback points at the owner. Once the owner's
    // memory is gone the signal must not reach it.
    ReactiveEvent<> signal;
    int calls = 0;
    Probe* raw = owner.get();
    // Adds 1 if the owner reads as disposed and 2 if not, so a total of 0 means that the callback
    // did not run at all.
    owner->AddDispose(signal.SubscribeWithSkip([raw, &calls] { calls += raw->isDisposed() ? 1 : 2; }));
    owner.reset();
    Frames(1);
    signal.Notify();
    EXPECT_EQ(calls, 0);
}

TEST_F(BaseDisposableTest, AChildRegisteredDuringTheWalkIsDisposedToo) {
    // Registers a fresh child with its owner while it is being disposed.
    struct Registering : engine::IDisposable {
        // A plain pointer, because a shared one would form a cycle with the owner's list.
        BaseDisposable* owner = nullptr;
        std::shared_ptr<Counting> registered = std::make_shared<Counting>();
        void Dispose() override { owner->AddDispose(registered); }
    };
    auto owner = NewProbe("owner");
    auto registering = std::make_shared<Registering>();
    registering->owner = owner.get();
    owner->AddDispose(NewProbe("A"));
    // Added last and so disposed first: the new child arrives while A is still waiting in the
    // list.
    owner->AddDispose(registering);

    owner->Dispose();

    EXPECT_EQ(registering->registered->count, 1);
    EXPECT_EQ(j, (Journal{"A", "owner"}));
    EXPECT_TRUE(owner->disposables()->empty());
}

TEST_F(BaseDisposableTest, AThrowingChildDoesNotStopTheWalk) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string expectedLine;
    };
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("child failed"); },
         "Exception when disposing ThrowingChild: std::runtime_error: child failed"},
        {"other", [] { throw 7; }, "Exception when disposing ThrowingChild: unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        j.clear();
        auto owner = NewProbe("owner");
        auto first = std::make_shared<Counting>();
        owner->AddDispose(first);
        // A sibling whose callback points at the owner: left undisposed, it would reach freed memory.
        ReactiveEvent<> signal;
        int calls = 0;
        Probe* raw = owner.get();
        owner->AddDispose(signal.SubscribeWithSkip([raw, &calls] { calls += raw->isDisposed() ? 1 : 2; }));
        // Its place in the list matters. The walk goes C, this child, the subscription, then
        // first, so the last two are reached only if the walk continues past the exception.
        owner->AddDispose(std::make_shared<ThrowingChild>(c.fail));
        owner->AddDispose(NewProbe("C"));
        auto& go = owner->AddObject(NewObject("target"));

        EXPECT_NO_THROW(owner->Dispose());

        EXPECT_EQ(first->count, 1) << "every child is disposed";
        EXPECT_EQ(j, (Journal{"C", "owner"})) << "the owner's hook runs after the walk";
        EXPECT_TRUE(owner->disposables()->empty());
        EXPECT_TRUE(go.IsMarkedForDestroy()) << "the scene-object pass runs";
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log_.Contains(c.expectedLine));

        owner.reset();
        Frames(1);
        signal.Notify();
        EXPECT_EQ(calls, 0);
        // The target's entry comes last because its OnDestroy runs at the end of the frame, after
        // the hook has written "owner".
        EXPECT_EQ(j, (Journal{"C", "owner", "target"}));
    }
}

TEST_F(BaseDisposableTest, AnOwnerDroppedUndisposedDisposesWhatItHolds) {
    auto owner = NewProbe("owner");
    auto child = NewProbe("child");
    auto counting = std::make_shared<Counting>();
    ReactiveEvent<> signal;
    int calls = 0;
    Probe* raw = owner.get();
    owner->AddDispose(signal.SubscribeWithSkip([raw, &calls] { calls += raw->isDisposed() ? 1 : 2; }));
    owner->AddDispose(counting);
    owner->AddDispose(std::make_shared<ThrowingChild>([] { throw std::runtime_error("child failed"); }));
    owner->AddDispose(child);

    // No frame is stepped before the signal fires below, so the subscription has to be disposed
    // within the destructor itself.
    EXPECT_NO_THROW(owner.reset());

    EXPECT_EQ(counting->count, 1);
    EXPECT_TRUE(child->isDisposed());
    // During a base class destructor the derived part is already gone, so a virtual call no longer
    // reaches Probe's OnDispose.
    EXPECT_EQ(j, (Journal{"child"})) << "children only: the owner's own hook cannot run from its destructor";
    EXPECT_TRUE(log_.Contains("Exception when disposing ThrowingChild: std::runtime_error: child failed"));
    signal.Notify();
    EXPECT_EQ(calls, 0);
}

TEST_F(BaseDisposableTest, AThrowingHookIsLoggedOnceAndDisposalGoesOn) {
    struct Case {
        bool standardException;
        std::string expectedLine;
    };
    const Case cases[] = {
        {true, "Exception when disposing ThrowingOwner: std::runtime_error: boom"},
        {false, "Exception when disposing ThrowingOwner: unknown exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        log_.Clear();
        auto owner = std::make_shared<ThrowingOwner>(c.standardException);
        auto& go = owner->AddObject(engine::GameObject::Create("target"));

        EXPECT_NO_THROW(owner->Dispose());

        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log_.ContainsPrefix("Exception when disposing ThrowingOwner: "));
        EXPECT_TRUE(log_.Contains(c.expectedLine));
        EXPECT_TRUE(go.IsMarkedForDestroy()) << "the scene-object pass still runs";

        EXPECT_NO_THROW(owner->Dispose());
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2) << "every Dispose runs the hook, and logs again";
    }
}

TEST_F(BaseDisposableTest, SceneObjectsAreDestroyedAtTheEndOfTheFrameLastFirst) {
    auto owner = NewProbe("owner");
    auto& a = NewObject("a");
    auto& b = NewObject("b");
    auto& c = NewObject("c");
    auto& holder = engine::GameObject::Create("holder");
    auto& gear = holder.AddComponent<DestroyRecorder>(j, "gear");

    owner->AddObject(a);
    owner->AddObject(engine::Ref<engine::GameObject>(b));
    owner->AddObject(engine::Ref<engine::GameObject>());  // none is kept, and skipped
    owner->AddObject(&c);
    owner->AddObject(&gear);  // a component on its own

    engine::Destroy(b);  // destroyed elsewhere first
    Frames(1);
    // Removes the entry that b's own destruction wrote, leaving only what the owner's disposal
    // causes.
    j.clear();

    owner->Dispose();
    EXPECT_EQ(j, (Journal{"owner"})) << "destruction waits for the end of the frame";
    EXPECT_TRUE(a.IsMarkedForDestroy());
    EXPECT_TRUE(c.IsMarkedForDestroy());

    Frames(1);
    // Registered as a, b, none, c, gear and walked backwards: gear and c go, the empty reference
    // and the already destroyed b are skipped, then a goes.
    EXPECT_EQ(j, (Journal{"owner", "gear", "c", "a"}));
    EXPECT_FALSE(holder.IsMarkedForDestroy()) << "only the registered component goes";
    // All five registrations still count, including the empty one and b.
    EXPECT_EQ(owner->sceneObjects()->size(), 5u) << "the list is never emptied";

    j.clear();
    owner->Dispose();
    Frames(1);
    EXPECT_EQ(j, (Journal{"owner"})) << "everything registered is gone; a later pass skips it all";
}

TEST_F(BaseDisposableTest, ADisposedObjectsMemoryLastsUntilTheEndOfTheFrame) {
    {
        SCOPED_TRACE("a child of ours");
        ExpectChildOutlivesItsOwnHandler<SelfDisposingChild<BaseDisposable>>(NewProbe("owner"));
    }
    {
        SCOPED_TRACE("a plain disposable child");
        ExpectChildOutlivesItsOwnHandler<SelfDisposingChild<engine::IDisposable>>(NewProbe("owner"));
    }
}

TEST(BaseDisposableWithoutEngine, ReleasesChildrenAtOnce) {
    // A precondition: an engine left over from another test would defer the release and break the
    // expiry check below.
    ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);
    Journal j;
    auto owner = std::make_shared<Probe>(j, "owner");
    auto child = std::make_shared<Probe>(j, "child");
    std::weak_ptr<Probe> childAlive = child;
    owner->AddDispose(std::move(child));

    owner->Dispose();

    EXPECT_EQ(j, (Journal{"child", "owner"}));
    // No frame has passed, so the child was freed by the time Dispose returned.
    EXPECT_TRUE(childAlive.expired());
}
