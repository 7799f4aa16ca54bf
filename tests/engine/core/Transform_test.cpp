/*
 * Checks sibling order and child iteration while one child, c1, is marked for destruction but
 * still attached. No test runs a frame, so the mark stays pending throughout, and indices, counts
 * and ranges must take in c0, c2 and c3 only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A parent with children c0..c3; c1 is marked for destruction (still there until the end of the frame).
class SiblingTest : public EngineTest {
protected:
    SiblingTest() {
        for (int i = 0; i < 4; ++i)
            children.push_back(&GameObject::Create("c" + std::to_string(i), &parent.transform()).transform());
        Destroy(children[1]->gameObject());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (int i = 0; i < parent.transform().childCount(); ++i) out.push_back(parent.transform().GetChild(i)->name());
        return out;
    }

    // Initialized after the base fixture and before the constructor body, which parents the
    // children to it.
    GameObject& parent = GameObject::Create("parent");
    std::vector<Transform*> children;
};

TEST_F(SiblingTest, TheIndexAgreesWithGetChildWhileASiblingIsMarked) {
    // Counting without c1, c2 has index 1 and c3 has index 2.
    for (Transform* t : {children[0], children[2], children[3]})
        EXPECT_EQ(parent.transform().GetChild(t->GetSiblingIndex()), t) << t->name();
}

TEST_F(SiblingTest, SettingAnIndexCountsAsGetChildDoes) {
    // Index 1 means the second place among c0, c2 and c3, so c3 lands between the other two.
    children[3]->SetSiblingIndex(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c3", "c2"}));
    EXPECT_EQ(children[3]->GetSiblingIndex(), 1);
    children[0]->SetSiblingIndex(children[0]->GetSiblingIndex());
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c3", "c2"})) << "its own index changes nothing";
    children[0]->SetAsLastSibling();
    EXPECT_EQ(Names(), (std::vector<std::string>{"c3", "c2", "c0"}));
}

TEST_F(SiblingTest, ChildrenAreReadInPlaceSkippingMarkedOnes) {
    // Taken before c2 is destroyed below, so the second read shows whether the range follows the
    // list.
    const ChildRange range = parent.transform().children();
    EXPECT_EQ(range.size(), 3u);
    EXPECT_FALSE(range.empty());
    EXPECT_EQ(range.ToVector(), (std::vector<Transform*>{children[0], children[2], children[3]}));
    Destroy(children[2]->gameObject());
    EXPECT_EQ(range.ToVector(), (std::vector<Transform*>{children[0], children[3]})) << "a view, not a copy";
    EXPECT_TRUE(GameObject::Create("lone").transform().children().empty());
}

TEST_F(SiblingTest, WalkingChildrenWhileTheyLeaveIsSafe) {
    // Each step sees the list as it is now; a copy is what keeps every child in the walk.
    int walked = 0;
    for (Transform* child : parent.transform().children()) {
        child->SetParent(nullptr);
        ++walked;
    }
    // How many steps the walk makes is left open; each walked child has left, so the two numbers
    // must add up to 3.
    EXPECT_EQ(walked + parent.transform().childCount(), 3);
    for (Transform* child : parent.transform().children().ToVector()) child->SetParent(nullptr);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

}  // namespace
