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

    GameObject& parent = GameObject::Create("parent");
    std::vector<Transform*> children;
};

TEST_F(SiblingTest, TheIndexAgreesWithGetChildWhileASiblingIsMarked) {
    for (Transform* t : {children[0], children[2], children[3]})
        EXPECT_EQ(parent.transform().GetChild(t->GetSiblingIndex()), t) << t->name();
}

TEST_F(SiblingTest, SettingAnIndexCountsAsGetChildDoes) {
    children[3]->SetSiblingIndex(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c3", "c2"}));
    EXPECT_EQ(children[3]->GetSiblingIndex(), 1);
    children[0]->SetSiblingIndex(children[0]->GetSiblingIndex());
    EXPECT_EQ(Names(), (std::vector<std::string>{"c0", "c3", "c2"})) << "its own index changes nothing";
    children[0]->SetAsLastSibling();
    EXPECT_EQ(Names(), (std::vector<std::string>{"c3", "c2", "c0"}));
}

}  // namespace
