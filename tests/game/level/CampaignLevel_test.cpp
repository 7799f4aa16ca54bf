// Campaign levels played end to end through the level harness: the real scene, installer, manager,
// player, spawner, commander, HUD and windows.
#include <gtest/gtest.h>

#include "game/level/LevelManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "tests/support/LevelHarness.h"

namespace {

class CampaignLevelTest : public ::testing::Test {
protected:
    LevelHarness h;
};

TEST_F(CampaignLevelTest, LevelOneShowsTheStartWindowAndStartsOnceItCloses) {
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->waitingForStartWindow(); }, 120));
    auto start = h.guiManager->GetWindow<StartShoutoutWindow>();
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->IsShown());
    EXPECT_TRUE(h.AnalyticsEvents("level_start").empty());
    h.Click(start->CloseBtn()->gameObject());
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->levelStarted(); }, 60));
    EXPECT_EQ(h.AnalyticsEvents("level_start").size(), 1u);
}

}  // namespace
