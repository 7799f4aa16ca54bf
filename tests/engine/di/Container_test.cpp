/*
 * Exercises the dependency container from binding to injection. Instances, interfaces and
 * factories are bound by type, looked up in a container and then in its parent, and handed to
 * objects through Inject or Construct. The first tests need only a container, while those on
 * ContainerWithScene also need a running engine, because components are held by Ref and die with
 * their game object. Failures are checked through the text of ResolveError, so the wording of
 * those messages is part of what is pinned here. The last test joins it all: a template is built,
 * injected from a child container, and only then started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using engine::di::Container;
using engine::di::ResolveError;
using ::testing::HasSubstr;

namespace {

struct UserStore {
    int coins = 0;
};

struct IWindows {
    virtual ~IWindows() = default;
    virtual std::string Top() const = 0;
};
struct IAds {
    virtual ~IAds() = default;
};
// Implements two interfaces; the second base sits at a non-zero offset.
struct WindowManager : IAds, IWindows {
    std::string Top() const override { return "menu"; }
};

// The default of 7 lets a test tell an untouched preset from one it changed, such as the 9 used
// for shadowing.
struct Preset {
    int value = 7;
};

class Speaker : public Component {};

// Turns a ResolveError into its message so that a test can match part of it. Another exception
// type passes through and fails the test, and the fallback text makes a missing throw readable in
// the failed match.
std::string ThrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const ResolveError& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(Container, AnswersTheBoundInstanceEveryTime) {
    Container c;
    auto store = std::make_shared<UserStore>();
    c.Bind(store);
    EXPECT_EQ(c.Resolve<UserStore>(), store);
    c.Resolve<UserStore>()->coins = 5;
    EXPECT_EQ(store->coins, 5);
}

TEST(Container, ResolvingAnUnboundTypeNamesIt) {
    Container c;
    EXPECT_THAT(ThrownBy([&] { c.Resolve<UserStore>(); }), HasSubstr("UserStore"));
    EXPECT_EQ(c.TryResolve<UserStore>(), nullptr);
    EXPECT_FALSE(c.HasBinding<UserStore>());
}

TEST(Container, BindingATypeTwiceInOneContainerIsRefused) {
    Container c;
    c.Bind(std::make_shared<UserStore>());
    EXPECT_THAT(ThrownBy([&] { c.Bind(std::make_shared<UserStore>()); }), HasSubstr("already bound"));
    // Preset is not bound in this container, so the refusal can only come from the null pointer
    // and not from a duplicate.
    EXPECT_THAT(ThrownBy([&] { c.Bind(std::shared_ptr<Preset>()); }), HasSubstr("null"));
}

TEST(Container, BindsAConcreteInstanceAsEachInterfaceItImplements) {
    Container c;
    auto manager = std::make_shared<WindowManager>();
    c.BindAs<IWindows>(manager);
    c.BindAs<IAds>(manager);
    // The pointer is adjusted to the interface, not reinterpreted.
    EXPECT_EQ(c.Resolve<IWindows>()->Top(), "menu");
    EXPECT_EQ(c.Resolve<IWindows>().get(), static_cast<IWindows*>(manager.get()));
    EXPECT_EQ(c.Resolve<IAds>().get(), static_cast<IAds*>(manager.get()));
    // A binding is keyed by the type named in BindAs, so the concrete class stays unknown to the
    // container.
    EXPECT_EQ(c.TryResolve<WindowManager>(), nullptr);
}

TEST(Container, AReadOnlyBindingResolvesOnlyAsConst) {
    Container c;
    // The explicit conversion makes the bound type const Preset; passing the make_shared result
    // directly would bind a writable Preset, as the second half does.
    c.Bind(std::shared_ptr<const Preset>(std::make_shared<Preset>()));
    EXPECT_EQ(c.Resolve<const Preset>()->value, 7);
    EXPECT_THAT(ThrownBy([&] { c.Resolve<Preset>(); }), HasSubstr("read-only"));
    // A writable binding may be read as const.
    Container d;
    d.Bind(std::make_shared<Preset>());
    EXPECT_EQ(d.Resolve<const Preset>()->value, 7);
}

TEST(Container, AFactoryMakesItsInstanceOnceOnFirstResolve) {
    Container c;
    int made = 0;
    c.BindFactory<UserStore>([&](Container&) {
        ++made;
        return std::make_shared<UserStore>();
    });
    EXPECT_TRUE(c.HasBinding<UserStore>());
    // Neither binding the factory nor asking HasBinding may run it; the count moves to 1 at the
    // first Resolve and stays there.
    EXPECT_EQ(made, 0);
    auto first = c.Resolve<UserStore>();
    EXPECT_EQ(c.Resolve<UserStore>(), first);
    EXPECT_EQ(made, 1);
}

TEST(Container, AFactoryThatNeedsItselfIsAnErrorNotARecursion) {
    Container c;
    // The factory asks for the very type it is making. The container has to notice this and throw,
    // or the two calls would nest until the stack ran out.
    c.BindFactory<UserStore>([](Container& self) { return self.Resolve<UserStore>(); });
    EXPECT_THAT(ThrownBy([&] { c.Resolve<UserStore>(); }), HasSubstr("UserStore"));
}

TEST(Container, AFactoryThatThrowsIsTriedAgainNextTime) {
    Container c;
    int calls = 0;
    c.BindFactory<UserStore>([&](Container&) -> std::shared_ptr<UserStore> {
        // Only the first call fails. The exception must reach the caller unchanged and leave the
        // factory usable, so the second Resolve calls it again and the count ends at 2.
        if (++calls == 1) throw std::runtime_error("not yet");
        return std::make_shared<UserStore>();
    });
    EXPECT_THROW(c.Resolve<UserStore>(), std::runtime_error);
    EXPECT_NE(c.Resolve<UserStore>(), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(Container, AFactoryThatDisposesItsOwnContainerFinishesSafely) {
    auto c = std::make_shared<Container>();
    c->BindFactory<UserStore>([&](Container& self) {
        // The bindings are dropped while one of their factories is still running. The Resolve in
        // progress must still return the new instance, yet later lookups must not find it, so the
        // TryResolve below gives null.
        self.Dispose();  // a teardown reached from inside the factory
        return std::make_shared<UserStore>();
    });
    EXPECT_NE(c->Resolve<UserStore>(), nullptr);
    EXPECT_TRUE(c->isDisposed());
    EXPECT_EQ(c->TryResolve<UserStore>(), nullptr);
}

// Lookup starts in the child and goes to the parent only for what the child lacks: UserStore comes
// from the root, while Preset gives 9 in the scene and 7 in the root.
TEST(Container, AChildResolvesFromItsParentAndMayShadowIt) {
    auto root = std::make_shared<Container>();
    auto shared = std::make_shared<UserStore>();
    root->Bind(shared);
    root->Bind(std::make_shared<Preset>());
    auto scene = root->CreateChild();
    auto local = std::make_shared<Preset>();
    local->value = 9;
    scene->Bind(local);

    EXPECT_EQ(scene->Resolve<UserStore>(), shared);
    EXPECT_EQ(scene->Resolve<Preset>()->value, 9);
    EXPECT_EQ(root->Resolve<Preset>()->value, 7);  // the child's binding stays in the child
}

TEST(Container, AParentFactoryIsMadeInTheParentAndNeverSeesTheChildsBindings) {
    auto root = std::make_shared<Container>();
    root->BindFactory<UserStore>([](Container& c) {
        auto store = std::make_shared<UserStore>();
        // Here c is the root even though the request came through the scene. The Preset bound in
        // the scene is invisible to it, so coins is 0. Otherwise a shared instance would depend on
        // whichever child asked first.
        store->coins = c.TryResolve<Preset>() ? 1 : 0;
        return store;
    });
    auto scene = root->CreateChild();
    scene->Bind(std::make_shared<Preset>());
    auto store = scene->Resolve<UserStore>();
    EXPECT_EQ(store->coins, 0);
    // The instance is kept in the container that owns the factory, so the root answers with the
    // one the scene caused to be made.
    EXPECT_EQ(root->Resolve<UserStore>(), store);
}

TEST(Container, DisposingAChildLeavesTheParentAlone) {
    auto root = std::make_shared<Container>();
    auto shared = std::make_shared<UserStore>();
    root->Bind(shared);
    std::weak_ptr<Preset> local;
    {
        auto scene = root->CreateChild();
        auto preset = std::make_shared<Preset>();
        local = preset;
        // Moving the pointer leaves the container as the only owner, so the weak pointer expires
        // exactly when Dispose releases the binding.
        scene->Bind(std::move(preset));
        scene->Dispose();
        EXPECT_TRUE(local.expired());  // the child let go of its own bindings
        // After Dispose the child no longer reaches its parent either: a type the root still holds
        // throws from Resolve and gives null from TryResolve.
        EXPECT_THAT(ThrownBy([&] { scene->Resolve<UserStore>(); }), HasSubstr("disposed"));
        EXPECT_EQ(scene->TryResolve<UserStore>(), nullptr);
        EXPECT_EQ(scene->parent(), nullptr);
    }
    EXPECT_EQ(root->Resolve<UserStore>(), shared);
    // A child dropped without Dispose does the same.
    { auto other = root->CreateChild(); }
    EXPECT_EQ(root->Resolve<UserStore>(), shared);
}

// The root's only other owner goes out of scope in the inner block, so the child must hold a
// strong pointer to it for the lookup to work.
TEST(Container, AChildKeepsItsParentAlive) {
    std::shared_ptr<Container> scene;
    {
        auto root = std::make_shared<Container>();
        root->Bind(std::make_shared<UserStore>());
        scene = root->CreateChild();
    }
    EXPECT_NE(scene->Resolve<UserStore>(), nullptr);
}

class ContainerWithScene : public EngineTest {};

TEST_F(ContainerWithScene, AComponentIsBoundByReferenceAndGoesWithItsScene) {
    Container c;
    Speaker& speaker = GameObject::Create("speaker").AddComponent<Speaker>();
    // A component belongs to its game object, so the container is given a Ref and not a
    // shared_ptr; the binding does not prolong the component's life.
    c.Bind(Ref<Speaker>(speaker));
    EXPECT_EQ(c.Resolve<Speaker>().get(), &speaker);
    EXPECT_FALSE(c.TryResolve<Component>()) << "bound as Speaker only";

    Destroy(&speaker.gameObject());
    // Once the component is gone, TryResolve gives an empty reference, while Resolve says
    // "destroyed", which tells this case from a type that was never bound.
    Frames(1);
    EXPECT_FALSE(c.TryResolve<Speaker>());
    EXPECT_THAT(ThrownBy([&] { c.Resolve<Speaker>(); }), HasSubstr("destroyed"));
}

// --- injection -------------------------------------------------------------------------------

struct InjectsItself {
    // No base class is needed: having an Inject member that takes the container is enough.
    // UserStore is required here and would throw if absent, while Preset is optional and stays
    // null.
    void Inject(Container& c) {
        store = c.Resolve<UserStore>();
        preset = c.TryResolve<Preset>();
    }
    std::shared_ptr<UserStore> store;
    std::shared_ptr<Preset> preset;
};

struct Constructed {
    // The parameters mix a pointer by value, a const reference to a pointer and a pointer to
    // const, so the deduction of what to resolve must cope with each form.
    void Construct(std::shared_ptr<UserStore> s, const std::shared_ptr<IWindows>& w, std::shared_ptr<const Preset> p) {
        store = std::move(s);
        windows = w;
        preset = std::move(p);
    }
    std::shared_ptr<UserStore> store;
    std::shared_ptr<IWindows> windows;
    std::shared_ptr<const Preset> preset;
};

// Adds nothing of its own, so that injection has to find a Construct inherited from a base.
struct DerivedConstructed : Constructed {};

TEST(ContainerInject, CallsInjectWithTheContainer) {
    Container c;
    auto store = std::make_shared<UserStore>();
    c.Bind(store);
    InjectsItself target;
    engine::di::Inject(target, c);
    EXPECT_EQ(target.store, store);
    EXPECT_EQ(target.preset, nullptr);
}

TEST(ContainerInject, ResolvesEachParameterOfConstruct) {
    auto root = std::make_shared<Container>();
    auto store = std::make_shared<UserStore>();
    auto manager = std::make_shared<WindowManager>();
    root->Bind(store);
    root->BindAs<IWindows>(manager);
    auto scene = root->CreateChild();
    scene->Bind(std::make_shared<Preset>());

    DerivedConstructed target;
    // One call draws on both levels: the store and the windows come from the root, the preset from
    // the scene.
    scene->Inject(target);
    EXPECT_EQ(target.store, store);
    EXPECT_EQ(target.windows.get(), static_cast<IWindows*>(manager.get()));
    ASSERT_NE(target.preset, nullptr);
    EXPECT_EQ(target.preset->value, 7);
}

TEST(ContainerInject, AMissingParameterThrowsBeforeConstructRuns) {
    Container c;
    c.Bind(std::make_shared<UserStore>());
    Constructed target;
    EXPECT_THAT(ThrownBy([&] { c.Inject(target); }), HasSubstr("IWindows"));
    // The store was bound and could be resolved, yet it stays null because Construct is called
    // only once every argument has been found. A target is therefore never half filled.
    EXPECT_EQ(target.store, nullptr);
}

struct Listener : Component {
    void Construct(Ref<Speaker> s) { speaker = s; }
    Ref<Speaker> speaker;
};

TEST_F(ContainerWithScene, ConstructTakesComponentsByReference) {
    Container c;
    Speaker& speaker = GameObject::Create("speaker").AddComponent<Speaker>();
    c.Bind(Ref<Speaker>(speaker));
    Listener& listener = GameObject::Create("listener").AddComponent<Listener>();
    c.Inject(listener);
    EXPECT_EQ(listener.speaker.get(), &speaker);
}

// Notes, in order, each injection and whether the component had woken or started by then.
struct Injected : Component, engine::di::IInjectable {
    Injected(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    // Sets the flag that Inject reads when it writes its journal line, which is how the order of
    // waking and injection becomes visible.
    void Awake() override { woke_ = true; }
    void Start() override { journal_.push_back(name_ + " start"); }
    void Inject(Container& c) override {
        store = c.Resolve<UserStore>();
        journal_.push_back(name_ + (woke_ ? " injected awake" : " injected asleep"));
    }
    std::shared_ptr<UserStore> store;

private:
    std::vector<std::string>& journal_;
    std::string name_;
    bool woke_ = false;
};

TEST_F(ContainerWithScene, ATemplateInstantiatedThroughTheContainerInjectsEveryComponentBeforeAnyStarts) {
    auto root = std::make_shared<Container>();
    auto store = std::make_shared<UserStore>();
    root->Bind(store);
    auto scene = root->CreateChild();
    std::vector<std::string> journal;
    const Prefab prefab{"Manager", [&](GameObject& go) {
                            go.AddComponent<Injected>(journal, "root");
                            GameObject& child = GameObject::Create("Hidden", &go.transform());
                            child.AddComponent<Injected>(journal, "child");
                            // The component was added while the child was still active, yet the
                            // journal expects "asleep". Waking must therefore wait until this
                            // function has finished building the hierarchy.
                            child.SetActive(false);
                        }};
    // The store is bound in the root only, so both components receive it through the scene's
    // parent.
    GameObject& made = engine::di::InstantiateInjected(prefab, *scene);
    EXPECT_EQ(made.GetComponent<Injected>()->store, store);
    // The argument true makes the search include inactive objects; without it the hidden child
    // would not be found.
    EXPECT_EQ(made.GetComponentInChildren<Injected>(true)->store, store);
    Frames(1);
    // The inactive child never woke; the root woke at creation, then was injected, then started.
    EXPECT_EQ(journal, (std::vector<std::string>{"root injected awake", "child injected asleep", "root start"}));
}

}  // namespace
