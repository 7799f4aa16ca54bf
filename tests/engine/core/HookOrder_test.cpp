// The order in which the loop calls FixedUpdate, Update and LateUpdate, and which components a walk
// calls when hooks switch, destroy, add or move components while the walk runs. A walk calls the
// components live at its start, in order (persistent-scene objects first, then the active scene's,
// each in creation order, components in their order on the object), each checked again on its turn.
#include <gtest/gtest.h>

#include <functional>
#include <map>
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

// Journals its frame hooks; `act` runs once, in its first Update.
struct Walker : Component {
    Journal* journal;
    std::string tag;
    std::function<void()> act;
    Walker(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void Update() override {
        journal->push_back(tag);
        if (auto run = std::move(act)) {
            act = nullptr;
            run();
        }
    }
};

// Nothing for the frame to call.
struct Still : Component {
    int awoken = 0;
    void Awake() override { ++awoken; }
};

// The scene every case starts from: objects a, b, c (in that order, each with a walker) in the
// active scene, and p in the persistent scene. The case's action runs in the Update of `actor`.
struct WalkScene {
    Journal journal;
    std::map<std::string, GameObject*> objects;
    std::map<std::string, Walker*> walkers;

    void Build() {
        for (const char* name : {"a", "b", "c"}) Add(name);
        Add("p");
        DontDestroyOnLoad(*objects["p"]);
    }
    Walker& Add(const std::string& name) {
        GameObject& go = GameObject::Create(name);
        objects[name] = &go;
        return *(walkers[name] = &go.AddComponent<Walker>(journal, name));
    }
};

struct WalkCase {
    const char* name;
    const char* actor;
    std::function<void(WalkScene&)> before;  // outside any walk, once the scene has had its first frame
    std::function<void(WalkScene&)> act;     // inside the actor's Update
    Journal firstFrame;                      // Updates of the frame in which the action runs
    Journal nextFrame;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class HookWalkTest : public EngineTest, public testing::WithParamInterface<WalkCase> {
protected:
    HookWalkTest() { Engine().time().SetFixedDeltaTime(1.0f); }  // no fixed steps in these frames
    ~HookWalkTest() override { engine_.reset(); }  // the scene's journal outlives the engine
    WalkScene s;
};

TEST_P(HookWalkTest, AWalkCallsWhatWasLiveAtItsStartInTheLoopsOrder) {
    const WalkCase& c = GetParam();
    s.Build();
    Frames(1);
    if (c.before) c.before(s);
    s.journal.clear();
    s.walkers[c.actor]->act = [&] { c.act(s); };

    Frames(1);
    EXPECT_EQ(s.journal, c.firstFrame) << "the frame of the action";
    s.journal.clear();
    Frames(1);
    EXPECT_EQ(s.journal, c.nextFrame) << "the frame after";
}

const Journal kAll{"p", "a", "b", "c"};

INSTANTIATE_TEST_SUITE_P(
    Changes, HookWalkTest,
    testing::Values(
        WalkCase{"NothingChanges", "a", nullptr, [](WalkScene&) {}, kAll, kAll},
        WalkCase{"DisableALaterOne", "a", nullptr, [](WalkScene& s) { s.walkers["b"]->SetEnabled(false); },
                 {"p", "a", "c"}, {"p", "a", "c"}},
        WalkCase{"DisableAndEnableALaterOneBeforeItsTurn", "a", nullptr,
                 [](WalkScene& s) {
                     s.walkers["c"]->SetEnabled(false);
                     s.walkers["c"]->SetEnabled(true);
                 },
                 kAll, kAll},
        WalkCase{"DisableAndEnableAnEarlierOneAfterItsTurn", "c", nullptr,
                 [](WalkScene& s) {
                     s.walkers["a"]->SetEnabled(false);
                     s.walkers["a"]->SetEnabled(true);
                 },
                 kAll, kAll},
        WalkCase{"EnableOneThatWasOffWhenTheWalkBegan", "a",
                 [](WalkScene& s) { s.walkers["c"]->SetEnabled(false); },
                 [](WalkScene& s) { s.walkers["c"]->SetEnabled(true); }, {"p", "a", "b"}, kAll},
        WalkCase{"DeactivateAndReactivateALaterObject", "a", nullptr,
                 [](WalkScene& s) {
                     s.objects["b"]->SetActive(false);
                     s.objects["b"]->SetActive(true);
                 },
                 kAll, kAll},
        WalkCase{"ActivateAnObjectThatWasInactiveWhenTheWalkBegan", "a",
                 [](WalkScene& s) { s.objects["b"]->SetActive(false); },
                 [](WalkScene& s) { s.objects["b"]->SetActive(true); }, {"p", "a", "c"}, kAll},
        WalkCase{"DestroyALaterOne", "a", nullptr, [](WalkScene& s) { Destroy(s.walkers["b"]); },
                 {"p", "a", "c"}, {"p", "a", "c"}},
        WalkCase{"DestroyALaterObject", "a", nullptr, [](WalkScene& s) { Destroy(*s.objects["c"]); },
                 {"p", "a", "b"}, {"p", "a", "b"}},
        WalkCase{"DestroyALaterObjectAtOnce", "a", nullptr,
                 [](WalkScene& s) { s.objects["b"]->engine().DestroyNow(*s.objects["b"]); }, {"p", "a", "c"},
                 {"p", "a", "c"}},
        WalkCase{"DestroyItselfAtOnce", "b", nullptr,
                 [](WalkScene& s) { s.objects["b"]->engine().DestroyNow(*s.objects["b"]); }, kAll,
                 {"p", "a", "c"}},
        WalkCase{"AddAComponentToAnEarlierObject", "b", nullptr,
                 [](WalkScene& s) { s.objects["a"]->AddComponent<Walker>(s.journal, "a2"); }, kAll,
                 {"p", "a", "a2", "b", "c"}},
        WalkCase{"CreateAnObject", "a", nullptr, [](WalkScene& s) { s.Add("d"); }, kAll,
                 {"p", "a", "b", "c", "d"}},
        WalkCase{"ReparentAnEarlierObjectUnderALaterOne", "c", nullptr,
                 [](WalkScene& s) { s.objects["a"]->transform().SetParent(&s.objects["c"]->transform()); }, kAll,
                 kAll},
        WalkCase{"MoveALaterObjectToThePersistentScene", "a", nullptr,
                 [](WalkScene& s) { DontDestroyOnLoad(*s.objects["b"]); }, kAll, {"p", "b", "a", "c"}},
        WalkCase{"MoveItselfToThePersistentScene", "a", nullptr,
                 [](WalkScene& s) { DontDestroyOnLoad(*s.objects["a"]); }, kAll, {"p", "a", "b", "c"}},
        WalkCase{"ReparentUnderAPersistentObject", "b", nullptr,
                 [](WalkScene& s) { s.objects["c"]->transform().SetParent(&s.objects["p"]->transform()); }, kAll,
                 {"p", "c", "a", "b"}},
        WalkCase{"MoveAndDisableALaterObject", "a", nullptr,
                 [](WalkScene& s) {
                     DontDestroyOnLoad(*s.objects["c"]);
                     s.walkers["c"]->SetEnabled(false);
                 },
                 {"p", "a", "b"}, {"p", "a", "b"}},
        WalkCase{"DisableMoveAndEnableALaterObject", "a", nullptr,
                 [](WalkScene& s) {
                     s.walkers["c"]->SetEnabled(false);
                     DontDestroyOnLoad(*s.objects["c"]);
                     s.walkers["c"]->SetEnabled(true);
                 },
                 kAll, {"p", "c", "a", "b"}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

class HookListTest : public EngineTest {
protected:
    HookListTest() { Engine().time().SetFixedDeltaTime(1.0f); }
    ~HookListTest() override { engine_.reset(); }
    Journal j;
};

TEST_F(HookListTest, ComponentsRunInTheirOrderOnTheObjectWithHooklessOnesBetween) {
    auto& first = GameObject::Create("first");
    first.AddComponent<Walker>(j, "1a");
    first.AddComponent<Still>();
    first.AddComponent<Walker>(j, "1b");
    auto& second = GameObject::Create("second");
    second.AddComponent<Still>();
    auto& late = second.AddComponent<Walker>(j, "2a");
    first.AddComponent<Walker>(j, "1c");
    late.SetEnabled(false);
    Frames(1);
    late.SetEnabled(true);
    EXPECT_EQ(j, (Journal{"1a", "1b", "1c"}));
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"1a", "1b", "1c", "2a"})) << "switched back on, in its place again";
}

TEST_F(HookListTest, DestroyedOrRemovedObjectsLeaveTheOthersInOrder) {
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 12; ++i) {
        auto& go = GameObject::Create("o" + std::to_string(i));
        go.AddComponent<Walker>(j, go.name());
        made.emplace_back(go);
    }
    Frames(1);
    for (int i : {0, 3, 4, 5, 6, 7, 8, 11}) Destroy(made[i].get());
    Frames(1);
    GameObject::Create("n").AddComponent<Walker>(j, "n");
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"o1", "o2", "o9", "o10", "n"}));
    Journal names;
    for (const auto& go : Engine().scenes().GetActiveScene().objects()) names.push_back(go->name());
    EXPECT_EQ(names, (Journal{"o1", "o2", "o9", "o10", "n"})) << "the scene keeps its objects in order";
}

TEST_F(HookListTest, AMovedHierarchyKeepsItsSceneOrderAcrossEmptiedSlots) {
    auto make = [&](const std::string& name, Transform* parent = nullptr) -> GameObject& {
        auto& go = GameObject::Create(name, parent);
        go.AddComponent<Walker>(j, name);
        return go;
    };
    auto& gone1 = make("gone1");
    auto& top = make("top");
    auto& gone2 = make("gone2");
    make("child", &top.transform());
    make("stays");
    make("grandchild", top.transform().Find("child"));
    DestroyImmediate(&gone1);
    DestroyImmediate(&gone2);
    DontDestroyOnLoad(top);
    Journal persistent, active;
    for (const auto& go : Engine().scenes().persistentScene().objects()) persistent.push_back(go->name());
    for (const auto& go : Engine().scenes().GetActiveScene().objects()) active.push_back(go->name());
    EXPECT_EQ(persistent, (Journal{"top", "child", "grandchild"})) << "in the order they had";
    EXPECT_EQ(active, (Journal{"stays"}));
    EXPECT_NE(Engine().scenes().persistentScene().Find("grandchild"), nullptr);
    EXPECT_EQ(Engine().scenes().GetActiveScene().Find("child"), nullptr);
    Frames(1);
    EXPECT_EQ(j, (Journal{"top", "child", "grandchild", "stays"}));
}

// Runs `act` once, in its first FixedUpdate; journals every frame hook with its tag.
struct Stepper : Component {
    Journal* journal;
    std::string tag;
    std::function<void()> act;
    Stepper(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}
    void FixedUpdate() override {
        journal->push_back(tag + ".Fixed");
        if (auto run = std::move(act)) {
            act = nullptr;
            run();
        }
    }
    void Update() override { journal->push_back(tag + ".Update"); }
    void LateUpdate() override { journal->push_back(tag + ".Late"); }
};

TEST_F(HookListTest, EachFixedStepAndEachHookWalksWhatIsLiveAtItsOwnStart) {
    auto& a = GameObject::Create("a").AddComponent<Stepper>(j, "a");
    auto& b = GameObject::Create("b").AddComponent<Stepper>(j, "b");
    auto& c = GameObject::Create("c").AddComponent<Stepper>(j, "c");
    Engine().time().SetFixedDeltaTime(1.0f / 60);
    Frames(1);
    c.SetEnabled(false);
    a.act = [&] {
        b.SetEnabled(false);  // skipped from here on
        c.SetEnabled(true);   // waits for the next fixed step, yet its Update runs this frame
    };
    j.clear();
    Frames(1, 2.0 / 60);  // two fixed steps
    EXPECT_EQ(j, (Journal{"a.Fixed", "a.Fixed", "c.Fixed", "a.Update", "c.Update", "a.Late", "c.Late"}));
}

TEST_F(HookListTest, AComponentSwitchedOnInUpdateGetsItsLateUpdateTheSameFrame) {
    auto& a = GameObject::Create("a").AddComponent<Walker>(j, "a");
    auto& b = GameObject::Create("b").AddComponent<Stepper>(j, "b");
    Frames(1);
    b.SetEnabled(false);
    a.act = [&] { b.SetEnabled(true); };
    j.clear();
    Frames(1);
    EXPECT_EQ(j, (Journal{"a", "b.Late"}));
}

// A component whose list entry outlived it would be read after it is freed (the address sanitizer
// build reports it); the frames after each of these must simply go on.
TEST_F(HookListTest, AFreedComponentIsNeverCalledAgain) {
    auto& keeper = GameObject::Create("keeper").AddComponent<Walker>(j, "keeper");
    auto& gone = GameObject::Create("gone");
    gone.AddComponent<Walker>(j, "gone");
    auto& late = GameObject::Create("late").AddComponent<Walker>(j, "late");
    auto& lateEnabled = GameObject::Create("lateEnabled").AddComponent<Walker>(j, "lateEnabled");
    Frames(1);
    lateEnabled.SetEnabled(false);
    DestroyImmediate(&gone);  // between frames: at once
    keeper.act = [&] {
        lateEnabled.SetEnabled(true);  // waits for the next walk...
        Destroy(&lateEnabled);         // ...and is destroyed before it
        Destroy(&late);
    };
    j.clear();
    Frames(3);
    EXPECT_EQ(j, (Journal{"keeper", "keeper", "keeper"}));
}

// Which hooks a component type overrides, read from the type alone.
struct UpdateOnly : Component {
    void Update() override {}
};
struct AllThree : Component {
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};
struct PrivateLate : Component {
private:
    void LateUpdate() override {}
};
struct InheritsUpdate : UpdateOnly {
    void Awake() override {}
};
struct OverloadsUpdate : Component {
    using Component::Update;
    void Update(int) {}  // the name is an overload set: cannot be told apart, so it counts
};
constexpr uint8_t kFixed = FrameHookBit(FrameHook::FixedUpdate);
constexpr uint8_t kUpdate = FrameHookBit(FrameHook::Update);
constexpr uint8_t kLate = FrameHookBit(FrameHook::LateUpdate);
static_assert(OverriddenFrameHooks<Still>() == 0, "no hook");
static_assert(OverriddenFrameHooks<UpdateOnly>() == kUpdate);
static_assert(OverriddenFrameHooks<AllThree>() == (kFixed | kUpdate | kLate));
static_assert(OverriddenFrameHooks<PrivateLate>() == kLate, "an inaccessible override still counts");
static_assert(OverriddenFrameHooks<InheritsUpdate>() == kUpdate, "an override in a base counts");
static_assert(OverriddenFrameHooks<OverloadsUpdate>() == kUpdate, "an overloaded name counts as overridden");

TEST_F(HookListTest, AnInaccessibleOverrideIsStillCalled) {
    struct Late : Component {
        int* calls;
        explicit Late(int& c) : calls(&c) {}

    private:
        void LateUpdate() override { ++*calls; }
    };
    int calls = 0;
    GameObject::Create("late").AddComponent<Late>(calls);
    Frames(2);
    EXPECT_EQ(calls, 2);
}

}  // namespace
