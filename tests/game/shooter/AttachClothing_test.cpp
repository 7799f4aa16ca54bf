/*
 * Checks that a component gives one skinned mesh the skeleton of another when its Start runs. The
 * fixture builds a body with a parented three-bone chain, and a jacket that has a root of its own
 * and no bones. A test adds the component, fills in its fields and steps frames; the fields must
 * be set before the first frame, since Start reads them there.
 */
#include "game/shooter/AttachClothing.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SkinnedMeshRenderer;
using engine::Transform;

// A body with a three-bone skeleton and a jacket on a skeleton of its own.
class AttachClothingTest : public EngineTest {
protected:
    AttachClothingTest() {
        Transform& hips = GameObject::Create("Hips").transform();
        Transform& spine = GameObject::Create("Spine", &hips).transform();
        Transform& chest = GameObject::Create("Chest", &spine).transform();
        body_ = &GameObject::Create("Body").AddComponent<SkinnedMeshRenderer>();
        body_->rootBone = &hips;
        body_->bones = {&hips, &spine, &chest};
        jacket_ = &GameObject::Create("Jacket").AddComponent<SkinnedMeshRenderer>();
        jacket_->rootBone = &GameObject::Create("JacketRoot").transform();
    }

    SkinnedMeshRenderer* body_ = nullptr;
    SkinnedMeshRenderer* jacket_ = nullptr;
};

TEST_F(AttachClothingTest, AtStartTheClothingTakesTheBodysSkeleton) {
    auto& attach = GameObject::Create("Player").AddComponent<AttachClothing>();
    attach.clothingRenderer = jacket_;
    attach.bodyRenderer = body_;
    EXPECT_NE(jacket_->rootBone, body_->rootBone) << "nothing happens before the first frame";

    Frames(1);
    EXPECT_EQ(jacket_->rootBone, body_->rootBone);
    EXPECT_EQ(jacket_->bones, body_->bones);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(AttachClothingTest, AMissingRendererIsLoggedAndTheClothingKeepsItsSkeleton) {
    // Saved before any frame runs, so the later check compares with the original root.
    const Ref<Transform> own = jacket_->rootBone;
    auto& attach = GameObject::Create("Player").AddComponent<AttachClothing>();
    attach.clothingRenderer = jacket_;  // no body

    // The second frame shows that nothing is attached after the failed Start either.
    Frames(2);
    EXPECT_EQ(jacket_->rootBone, own);
    // The fixture gave the jacket no bones, so an empty list means it is untouched.
    EXPECT_TRUE(jacket_->bones.empty());
    EXPECT_TRUE(log_.ContainsPrefix("Unhandled exception in Start: "));
}

}  // namespace
