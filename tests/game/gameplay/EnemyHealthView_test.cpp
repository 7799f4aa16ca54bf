/*
 * Checks an enemy's health bar: the fill it shows and the direction it faces. The view is built by
 * hand with a filled image, and a camera with the main-camera tag is added before or after it. One
 * stepped frame is enough for the bar to pick up a new camera or a new rotation.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "game/gameplay/EnemyHealthView.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

class EnemyHealthViewTest : public EngineTest {
protected:
    EnemyHealthView& MakeView() {
        auto& go = engine::GameObject::Create("HealthView");
        go.transform().SetPosition({3, 2, 8});
        auto& view = go.AddComponent<EnemyHealthView>();
        // No prefab is involved, so the image reference is wired here before SetValue is called.
        view._image = &go.AddComponent<engine::Image>();
        view._image->type = engine::Image::Type::Filled;
        return view;
    }
    engine::Camera& MakeCamera() {
        auto& cam = engine::GameObject::Create("Main Camera");
        // Nothing hands the camera to the view, so the tag is what lets the view find it.
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.transform().SetRotation(engine::Quaternion::Euler({10, 30, 0}));
        return cam.AddComponent<engine::Camera>();
    }
    static void ExpectFacingAlongTheView(const EnemyHealthView& view, const engine::Camera& camera) {
        // The bar's forward is the exact opposite of the camera's forward, whatever their
        // positions.
        const Vector3 f = view.transform().forward(), c = camera.transform().forward();
        EXPECT_NEAR(f.x, -c.x, 1e-4f);
        EXPECT_NEAR(f.y, -c.y, 1e-4f);
        EXPECT_NEAR(f.z, -c.z, 1e-4f);
    }
};

TEST_F(EnemyHealthViewTest, FillIsHealthOverMaximumAndAZeroMaximumChangesNothing) {
    EnemyHealthView& view = MakeView();
    view.SetValue(25.0f, 100.0f);
    EXPECT_FLOAT_EQ(view._image->fillAmount(), 0.25f);
    // Dividing by a maximum of zero has no usable result, so the earlier 0.25 stays.
    view.SetValue(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(view._image->fillAmount(), 0.25f);
}

TEST_F(EnemyHealthViewTest, TurnsEachLateFrameToFaceAlongTheCamerasView) {
    engine::Camera& camera = MakeCamera();
    EnemyHealthView& view = MakeView();
    Frames(1);
    ExpectFacingAlongTheView(view, camera);
    camera.transform().SetRotation(engine::Quaternion::Euler({0, -70, 0}));
    Frames(1);
    ExpectFacingAlongTheView(view, camera);
}

TEST_F(EnemyHealthViewTest, ABarMadeBeforeTheCameraFindsItLater) {
    EnemyHealthView& view = MakeView();
    Frames(1);  // no camera yet: nothing to face
    engine::Camera& camera = MakeCamera();
    Frames(1);
    ExpectFacingAlongTheView(view, camera);
}

}  // namespace
