/*
 * Builds a small hierarchy with a rig, two constraints and a rig builder, then checks which
 * constraints the rig collects, that weights are clamped, and how the builder's layer reads after
 * the rig is destroyed. The steps share one hierarchy, so the destruction has to come last.
 */
#include <gtest/gtest.h>

#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RigTest : public EngineTest {};

TEST_F(RigTest, ARigFindsItsConstraintsBelowItEvenSwitchedOffAndWeightsStayInRange) {
    auto& root = GameObject::Create("Player");
    auto& rigObject = GameObject::Create("AimRig", &root.transform());
    Rig& rig = rigObject.AddComponent<Rig>();
    auto& aim = GameObject::Create("Chest", &rigObject.transform()).AddComponent<MultiAimConstraint>();
    auto& handObject = GameObject::Create("Hand", &rigObject.transform());
    auto& ik = handObject.AddComponent<TwoBoneIKConstraint>();
    handObject.SetActive(false);
    // Lies outside the rig's object, so it must not be collected.
    GameObject::Create("Elsewhere").AddComponent<MultiAimConstraint>();
    RigBuilder& builder = root.AddComponent<RigBuilder>();
    builder.AddLayer(rig);

    const auto constraints = rig.GetConstraints();
    // Stops the test on a wrong count, since the next lines index both entries. Chest was created
    // before Hand and is expected first.
    ASSERT_EQ(constraints.size(), 2u);
    EXPECT_EQ(constraints[0], &aim);
    EXPECT_EQ(constraints[1], &ik);

    rig.SetWeight(1.5f);
    EXPECT_FLOAT_EQ(rig.weight(), 1.0f);
    aim.SetWeight(-0.2f);
    EXPECT_FLOAT_EQ(aim.weight(), 0.0f);
    aim.data.offset = Vector3(0, 12.5f, 0);
    ik.data.target = &GameObject::Create("Target").transform();
    EXPECT_TRUE(ik.data.target);
    ASSERT_NE(builder.FindLayer(rig), nullptr);
    EXPECT_TRUE(builder.FindLayer(rig)->active);

    Destroy(rigObject);
    Frames(1);
    // The builder keeps its layer entry after the rig is gone, so code that walks the layers has
    // to test the rig before using it.
    EXPECT_FALSE(builder.layers[0].rig) << "a destroyed rig reads as null";
}

}  // namespace
