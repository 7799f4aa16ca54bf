/*
 * Checks how handles compare once their objects are gone. Each test makes objects, keeps handles,
 * destroys the objects and steps one frame, since the handles go dead only after that step.
 * Equality between handles follows identity, while comparison with nullptr asks about liveness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RefTest : public EngineTest {};

TEST_F(RefTest, EqualityIsIdentityAndNullptrIsLiveness) {
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    const Ref<GameObject> aCopy = a;
    const Ref<GameObject> never;
    EXPECT_EQ(a, aCopy);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a == nullptr);

    const Ref<Transform> aTransform = a->transform();
    const Ref<Component> aAsComponent = aTransform;

    Destroy(*a);
    Destroy(*b);
    Frames(1);
    EXPECT_EQ(Ref<Component>(aTransform), aAsComponent) << "a dead handle converts to itself";
    ASSERT_FALSE(a);
    ASSERT_FALSE(b);
    EXPECT_NE(a, b) << "two different dead handles";
    EXPECT_EQ(a, aCopy) << "a dead handle and its copy";
    EXPECT_NE(a, never) << "dead is not the same as never set";
    EXPECT_TRUE(a == nullptr) << "compared with nullptr a dead handle reads as not alive";
    EXPECT_TRUE(never == nullptr);
}

TEST_F(RefTest, RemovingADeadHandleFromAListRemovesOnlyThatOne) {
    std::vector<Ref<GameObject>> list;
    for (const char* name : {"a", "b", "c"}) list.emplace_back(GameObject::Create(name));
    const Ref<GameObject> b = list[1];
    for (auto& ref : list) Destroy(*ref);
    Frames(1);

    // std::erase uses the handles' own equality. All three are dead by now, so if dead handles
    // compared equal as nulls the list would be emptied; by identity it shrinks from three to two.
    std::erase(list, b);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::count(list.begin(), list.end(), b), 0);
}

}  // namespace
