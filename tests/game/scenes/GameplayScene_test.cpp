// The campaign scene as its builder makes it: the view holds every reference the level manager
// reads, the cameras' priorities let the firing and kill cameras take over, and the installer
// wakes with its view set.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelManagerInstaller.h"
#include "game/level/LevelView.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/SniperCameraController.h"
#include "game/ui/GUIView.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "tests/support/LevelHarness.h"

namespace {

TEST(GameplaySceneTest, TheViewHoldsEveryReferenceTheLevelReads) {
    LevelHarness h;
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    // The cast gives null both when the scene has no installer and when its installer is of
    // another type, so the next assertion covers both cases.
    auto* installer = dynamic_cast<LevelManagerInstaller*>(h.Installer());
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->_levelView);
    const LevelView& view = *installer->_levelView;
    EXPECT_TRUE(view.playerPrefab.build) << "the player template from the registry";
    // These references are dereferenced just below, so a missing one has to end the test here
    // instead of crashing it.
    ASSERT_TRUE(view.mainVirtualCamera && view.subVirtualCamera && view.bulletCamera);
    EXPECT_GT(view.mainVirtualCamera->priority(), 9) << "above the sub camera at rest";
    // Together with the bound above this keeps the main camera strictly between 9 and 11, which
    // for whole numbers leaves only 10. Moving it to either bound would break one of the two
    // handovers with the sub camera.
    EXPECT_LT(view.mainVirtualCamera->priority(), 11) << "below the sub camera while firing";
    EXPECT_LT(view.bulletCamera->priority(), view.mainVirtualCamera->priority()) << "the kill camera rests below";
    ASSERT_TRUE(view.mainCamera);
    EXPECT_NE(view.mainCamera->gameObject().GetComponent<engine::CameraBrain>(), nullptr);
    ASSERT_TRUE(view.followTarget);
    // Addresses are compared, so the follow target must sit on the main camera's own object. The
    // kill camera is looked up on that object too, and must point at the very same follow target
    // as the view.
    EXPECT_EQ(&view.followTarget->gameObject(), &view.mainCamera->gameObject());
    auto* killCamera = view.mainCamera->gameObject().GetComponent<SniperCameraController>();
    ASSERT_NE(killCamera, nullptr);
    EXPECT_EQ(killCamera->_followTarget.get(), view.followTarget.get());
    ASSERT_TRUE(view.gameController);
    auto* transition = view.gameController->GetComponent<CrosshairTransition>();
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(transition->followPoint(), nullptr);
    EXPECT_GT(transition->followPoint()->childCount(), 0u) << "the look control turns its first child";
    EXPECT_TRUE(view.damageImpulseSource);
    ASSERT_TRUE(view.raycaster);
    // The view has to share the event system found under the harness's GUI; a second one made for
    // the level would fail this comparison.
    EXPECT_EQ(view.raycaster.get(), h.guiView->gameObject().GetComponentInChildren<engine::EventSystem>(true));
    EXPECT_TRUE(installer->levelManager()) << "the installer's first frame made the manager";
}

// Without a project container the level scenes stay empty, as the app registers them today.
TEST(GameplaySceneTest, AnEmptyContainerLeavesNoInstaller) {
    LevelHarness h;
    // Only the scene manager is passed, so the scenes are registered with no container to build
    // from. The frames after the load give an installer time to appear if one were made.
    RegisterGameScenes(h.engine().scenes());
    h.engine().scenes().LoadScene(2);
    h.Frames(3);
    EXPECT_EQ(h.Installer(), nullptr);
}

}  // namespace
