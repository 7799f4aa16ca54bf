#include <gtest/gtest.h>

#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "tests/support/LevelHarness.h"

namespace {

// The whole game as the bootstrap brings it up, level 1 of the campaign, and nobody but the
// autoplayer at the controls: it closes the start window, fights through every waypoint with real
// shots and reaches the win.
TEST(AutoPlayLevelTest, PlaysLevelOneFromTheStartWindowToTheWin) {
    LevelHarness h;
    AutoPlayer& player = AutoPlayer::Create({});
    ASSERT_TRUE(h.LoadCampaignLevel(1));

    ASSERT_TRUE(h.StepUntil([&] { return player.report().wins == 1; }, 60 * 240))
        << "phase " << AutoPlayer::PhaseName(player.report().phase) << ", kills " << player.report().killsSeen;
    const AutoPlayer::Report& report = player.report();
    EXPECT_EQ(report.losses, 0);
    EXPECT_GT(report.killsSeen, 0);
    EXPECT_GE(report.shotsFired, report.killsSeen);
    const auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_EQ(h.events.companyLevel->Value(), 2);
}

}  // namespace
