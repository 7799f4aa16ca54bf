/*
 * Runs the scene helpers of Util against one small tree of named objects, then checks Pairwise and
 * SecondsToTimeSpan without an engine. Each UtilSceneTest case gets its own fixture and so a
 * freshly built tree, which it may change or destroy without affecting the next case. Lookups that
 * return one object compare addresses, since two objects are named "target"; walks compare the
 * names in visiting order. Destroyed objects linger until the frame ends, so cases about
 * destruction check once before and once after Frames(1).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/utils/Util.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Transform;

namespace {

// Two separate empty types let a lookup for one miss while the other is present further up the
// tree.
struct Marker : engine::Component {};
struct Other : engine::Component {};

// root
// ├── enemy_1
// │   ├── gun
// │   └── enemy_2
// │       └── target
// ├── crate
// │   └── target      (shallower than enemy_1's target, but later in depth-first order)
// └── enemy_10
class UtilSceneTest : public EngineTest {
protected:
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? &parent->transform() : nullptr);
    }
    // Members initialise in declaration order, so a parent has to be declared before its children.
    // The order also fixes the sibling order under root (enemy_1, crate, enemy_10) that the
    // expected lists below rely on.
    GameObject& root = Make("root");
    GameObject& enemy1 = Make("enemy_1", &root);
    GameObject& gun = Make("gun", &enemy1);
    GameObject& enemy2 = Make("enemy_2", &enemy1);
    GameObject& deepTarget = Make("target", &enemy2);
    GameObject& crate = Make("crate", &root);
    GameObject& crateTarget = Make("target", &crate);
    GameObject& enemy10 = Make("enemy_10", &root);

    // Keeps the order of the input. Every pointer is dereferenced, so the list must not hold a
    // null.
    static std::vector<std::string> Names(const std::vector<Transform*>& ts) {
        std::vector<std::string> out;
        for (auto* t : ts) out.push_back(t->gameObject().name());
        return out;
    }
};

TEST_F(UtilSceneTest, SetActiveActsOnlyOnAnExistingComponent) {
    auto& marker = gun.AddComponent<Marker>();
    // The Ref turns false once the component is gone, so it can still be handed to SetActive after
    // the frame, when the address of marker is no longer valid.
    const engine::Ref<Marker> ref(marker);

    Util::SetActive(ref, false);
    EXPECT_FALSE(gun.activeSelf());
    Util::SetActive(&marker, true);
    EXPECT_TRUE(gun.activeSelf());

    engine::Destroy(&marker);
    Util::SetActive(ref, false);
    EXPECT_FALSE(gun.activeSelf()) << "marked for destruction, the component is still there this frame";
    // Switches gun back on first. Otherwise the check after the destruction could not tell an
    // ignored call from one that set it inactive again.
    Util::SetActive(ref, true);

    Frames(1);
    ASSERT_FALSE(ref);
    Util::SetActive(ref, false);
    EXPECT_TRUE(gun.activeSelf()) << "a destroyed component's object is left alone";
    // The cast gives the null a component type. The log check after it covers the earlier call
    // through the dead Ref as well.
    Util::SetActive(static_cast<const engine::Component*>(nullptr), false);
    EXPECT_TRUE(log_.lines().empty()) << "nothing is reported";
}

TEST_F(UtilSceneTest, FindInChildrenByNameListsEveryMatchOfEachChild) {
    const std::regex digits(R"(\d)");

    // With false only direct children are tested: enemy_2 holds a digit but is a grandchild, so it
    // is missing, and crate is left out because it has no match.
    auto direct = Util::FindInChildrenByName(root.transform(), digits, false);
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0].first, &enemy1);
    EXPECT_EQ(direct[1].first, &enemy10);
    ASSERT_EQ(direct[1].second.size(), 2u) << "enemy_10 holds two digits";
    EXPECT_EQ(direct[1].second[0].value, "1");
    // "enemy_" takes positions 0 to 5, so the two digits of enemy_10 sit at 6 and 7.
    EXPECT_EQ(direct[1].second[0].index, 6u);
    EXPECT_EQ(direct[1].second[1].value, "0");
    EXPECT_EQ(direct[1].second[1].index, 7u);

    // Each child is followed by its own results.
    auto all = Util::FindInChildrenByName(root.transform(), std::regex(R"(enemy_(\d+)|target)"), true);
    std::vector<std::pair<GameObject*, std::string>> found;
    // at(0) throws if a listed object came with no match, so this also checks that each entry
    // carries at least one.
    for (auto& [go, matches] : all) found.emplace_back(go, matches.at(0).value);
    EXPECT_EQ(found, (std::vector<std::pair<GameObject*, std::string>>{{&enemy1, "enemy_1"},
                                                                        {&enemy2, "enemy_2"},
                                                                        {&deepTarget, "target"},
                                                                        {&crateTarget, "target"},
                                                                        {&enemy10, "enemy_10"}}));
    // Group 0 is the whole match and group 1 the first capture, here the number after "enemy_".
    EXPECT_EQ(all[0].second[0].groups, (std::vector<std::string>{"enemy_1", "1"}));

    // No frame runs in between: the mark alone takes enemy_1 and, with it, enemy_2 out of the
    // search. The size counts objects, not matches, so enemy_10 with its two digits counts as 1.
    engine::Destroy(enemy1);
    EXPECT_EQ(Util::FindInChildrenByName(root.transform(), digits, true).size(), 1u)
        << "a child marked for destruction is no longer searched";
}

TEST_F(UtilSceneTest, FindInChildrenRecursivelyGoesBreadthFirst) {
    // crate's target lies two levels below root and enemy_2's three, so a search level by level
    // meets crate's first.
    EXPECT_EQ(Util::FindInChildrenRecursively(root.transform(), "target"), &crateTarget.transform())
        << "the shallower match wins over the one met first depth first";
    // Starting at enemy_1 leaves crate's branch out of reach, so the deeper target is the one
    // found.
    EXPECT_EQ(Util::FindInChildrenRecursively(enemy1.transform(), "target"), &deepTarget.transform());
    EXPECT_EQ(Util::FindInChildrenRecursively(root.transform(), "gun"), &gun.transform());
    EXPECT_EQ(Util::FindInChildrenRecursively(root.transform(), "root"), nullptr) << "the start itself is not a child";
    EXPECT_EQ(Util::FindInChildrenRecursively(gun.transform(), "target"), nullptr);
}

TEST_F(UtilSceneTest, FindAllByRegExWalksDepthFirstWithTheNameChanger) {
    // Each entry pairs an object with a single match, unlike the match lists of
    // FindInChildrenByName. The object's real name is kept beside the matched text to show where
    // the two differ.
    auto names = [](const Util::FirstMatches& ms) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& [go, m] : ms) out.emplace_back(go->name(), m.value);
        return out;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // The match that starts earliest in the name wins, not the first alternative: "root" gives "r"
    // from position 0 although it also has a "t", and "crate" gives "r" from position 1, ahead of
    // its "t". The enemies and gun contain neither letter and drop out.
    EXPECT_EQ(names(Util::FindAllInChildrenRecursivelyByRegEx(root.transform(), std::regex("t|r"))),
              (Pairs{{"root", "r"}, {"target", "t"}, {"crate", "r"}, {"target", "t"}}))
        << "the start first, then descendants depth first, parents before children; first match only";

    // The changer's text is tested; none means the plain name.
    const Util::NameChanger strip = [](const std::string& n) -> std::optional<std::string> {
        // rfind with position 0 can only match at the start, which makes it a prefix test. The
        // prefix is six characters long, so "enemy_10" becomes "10".
        if (n.rfind("enemy_", 0) == 0) return n.substr(6);
        return std::nullopt;
    };
    // The anchors make the changer visible: "enemy_1" as it stands fits neither alternative, but
    // its changed text "1" does. gun gets nullopt and is matched by its own name.
    EXPECT_EQ(names(Util::FindAllInChildrenRecursivelyByRegEx(root.transform(), std::regex(R"(^\d+$|^gun$)"), strip)),
              (Pairs{{"enemy_1", "1"}, {"gun", "gun"}, {"enemy_2", "2"}, {"enemy_10", "10"}}));
}

TEST_F(UtilSceneTest, ComponentLookupsUpTheTreeAndGetOrAdd) {
    auto& onRoot = root.AddComponent<Marker>();
    auto& onEnemy = enemy1.AddComponent<Marker>();
    // The nearest holder wins: from deepTarget the way up passes enemy_2 and stops at enemy_1, so
    // root's Marker is not reached. From crateTarget it passes crate, which has none, and ends at
    // root.
    EXPECT_EQ(Util::GetComponentInParents<Marker>(&deepTarget), &onEnemy);
    EXPECT_EQ(Util::GetComponentInParents<Marker>(&crateTarget.transform()), &onRoot);
    EXPECT_EQ(Util::GetComponentInParents<Marker>(&enemy1), &onEnemy) << "the start counts";
    EXPECT_EQ(Util::GetComponentInParents<Other>(&deepTarget), nullptr);
    EXPECT_EQ(Util::GetComponentInParents<Marker>(static_cast<GameObject*>(nullptr)), nullptr);

    Other* added = Util::GetOrAddComponent<Other>(&gun);
    ASSERT_NE(added, nullptr);
    // The same address shows that the existing component is returned, and the count below that no
    // second one was attached on the side.
    EXPECT_EQ(Util::GetOrAddComponent<Other>(&gun), added) << "added once";
    EXPECT_EQ(gun.GetComponents<Other>().size(), 1u);
    EXPECT_EQ(Util::GetOrAddComponent<Other>(nullptr), nullptr);
}

TEST_F(UtilSceneTest, WalksVisitInTreeOrder) {
    EXPECT_EQ(Names(Util::GetChildren(root.transform())), (std::vector<std::string>{"enemy_1", "crate", "enemy_10"}));

    std::vector<std::string> seen;
    auto note = [&](Transform& t) { seen.push_back(t.gameObject().name()); };

    // The downward walk includes its start, takes a pointer and accepts null as nothing to visit.
    // The upward walk below leaves its start out and goes from the nearest parent to the root.
    Util::ForeachChildrenRecursively(&enemy1.transform(), note);
    EXPECT_EQ(seen, (std::vector<std::string>{"enemy_1", "gun", "enemy_2", "target"}));
    seen.clear();
    Util::ForeachChildrenRecursively(nullptr, note);
    EXPECT_TRUE(seen.empty());

    Util::ForeachParentRecursively(deepTarget.transform(), note);
    EXPECT_EQ(seen, (std::vector<std::string>{"enemy_2", "enemy_1", "root"}));
    seen.clear();
    Util::ForeachParentRecursively(root.transform(), note);
    EXPECT_TRUE(seen.empty());
}

TEST_F(UtilSceneTest, ForeachChildSkipsAChildThatIsGoneByItsTurn) {
    std::vector<std::string> seen;
    // Outside a frame DestroyImmediate removes the object at once.
    Util::ForeachChild(root.transform(), [&](Transform& t) {
        seen.push_back(t.gameObject().name());
        // crate is removed during enemy_1's turn, before the walk gets to it. The walk must
        // neither visit the dead child nor lose enemy_10 because the sibling list became shorter.
        if (&t == &enemy1.transform()) engine::DestroyImmediate(&crate);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"enemy_1", "enemy_10"}));
}

TEST_F(UtilSceneTest, DestroyAllChildrenDestroysAtTheEndOfTheFrame) {
    // Taken before the call, because afterwards only a Ref can tell whether an object still
    // exists.
    const engine::Ref<GameObject> e1(enemy1), c(crate), deep(deepTarget);
    EXPECT_EQ(Util::DestroyAllChildren(&root.transform()), &root.transform());
    EXPECT_TRUE(e1 && c) << "still there until the end of the frame";
    // The count leaves out marked children, so it is already 0 while the Refs are still alive.
    EXPECT_EQ(root.transform().childCount(), 0);
    Frames(1);
    // deep was not a direct child of root; it goes because its ancestor enemy_1 does.
    EXPECT_FALSE(e1 || c || deep);
    EXPECT_EQ(Util::DestroyAllChildren(nullptr), nullptr);
}

TEST(UtilPairwise, PairsByIndexAndPadsWhenAsked) {
    using Calls = std::vector<std::pair<int, std::string>>;
    struct Case {
        std::vector<int> first;
        std::vector<std::string> second;
        bool invokeIfNone;
        Calls expected;
    };
    // Without invokeIfNone the calls stop at the end of the shorter list. With it they run to the
    // end of the longer one, and the missing side is a default value: {1} against {"a", "b", "c"}
    // gives (1, "a"), (0, "b"), (0, "c").
    const Case cases[] = {
        {{1, 2}, {"a", "b"}, false, {{1, "a"}, {2, "b"}}},
        {{1, 2, 3}, {"a"}, false, {{1, "a"}}},
        {{1}, {"a", "b"}, false, {{1, "a"}}},
        {{1, 2, 3}, {"a"}, true, {{1, "a"}, {2, ""}, {3, ""}}},
        {{1}, {"a", "b", "c"}, true, {{1, "a"}, {0, "b"}, {0, "c"}}},
        {{}, {"a"}, true, {{0, "a"}}},
        {{}, {}, true, {}},
    };
    for (const Case& c : cases) {
        Calls calls;
        Util::Pairwise(c.first, c.second, [&](const int& t, const std::string& v) { calls.emplace_back(t, v); },
                       c.invokeIfNone);
        EXPECT_EQ(calls, c.expected) << c.first.size() << "x" << c.second.size() << " invokeIfNone " << c.invokeIfNone;
    }
    Util::Pairwise(std::vector<int>{1}, std::vector<int>{2}, nullptr, true);  // an absent action is skipped
}

TEST(UtilTime, SecondsToTimeSpan) {
    // 3600 + 120 + 5 = 3725 seconds.
    EXPECT_EQ(Util::SecondsToTimeSpan(3725), std::chrono::hours(1) + std::chrono::minutes(2) + std::chrono::seconds(5));
}

}  // namespace
