// Campaign levels played end to end through the level harness: the real scene, installer, manager,
// player, spawner, commander, HUD and windows, on the shipped level files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerPm.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/BaseUnitPm.h"
#include "game/userdata/UserData.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using level_play::LevelPlayTest;

// Level 1 from the start window to the win window, with the observations of a player's trace.
TEST_F(LevelPlayTest, LevelOneFromTheStartWindowToTheWin) {
    const int softBefore = h.events.softCurrency->Value();
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    LevelManager& m = *h.Manager();
    Record(m);
    ASSERT_TRUE(h.StepUntil([&] { return m.waitingForStartWindow(); }, 120));
    auto start = h.guiManager->GetWindow<StartShoutoutWindow>();
    ASSERT_TRUE(start && start->IsShown());

    // Behind the start window nothing is spawned and nothing is sent, however long it stays up.
    h.Seconds(3);
    EXPECT_TRUE(h.AnalyticsEvents("level_start").empty());
    EXPECT_TRUE(m.waveDisposables().empty()) << "no spawner while the start window is up";
    EXPECT_TRUE(arrivals.empty());

    h.Click(start->CloseBtn()->gameObject());
    ASSERT_TRUE(h.StepUntil([&] { return m.levelStarted(); }, 30));
    ASSERT_EQ(h.AnalyticsEvents("level_start").size(), 1u);
    EXPECT_EQ(h.AnalyticsEvents("level_start")[0]["level_number"], 1);
    EXPECT_FALSE(m.waveDisposables().empty()) << "the first wave's spawner once the window hid";

    // Waypoint 0 lets the enemies attack first: they are triggered 1 s after the arrival.
    ASSERT_TRUE(h.StepUntil([&] { return !arrivals.empty(); }, 60 * 20));
    ASSERT_TRUE(h.StepUntil([&] { return !triggers.empty(); }, 120));
    EXPECT_NEAR(triggers[0] - arrivals[0], 1.0, 0.05);

    // Waypoint 1 waits for the player: the first press of fire there triggers its enemies 1 s later,
    // a second press nothing more.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (arrivals.size() == 2u) return true;
            if (AtCurrentWaypoint(m)) KillLivingEnemies(m);
            return false;
        },
        60 * 30));
    h.Seconds(1.5);
    EXPECT_EQ(triggers.size(), 1u) << "no trigger on arrival where the enemies do not attack first";
    const double pressed = Now();
    h.PressFire();
    h.ReleaseFire();
    h.Seconds(0.5);
    h.PressFire();
    h.ReleaseFire();
    ASSERT_TRUE(h.StepUntil([&] { return triggers.size() == 2u; }, 120));
    EXPECT_NEAR(triggers[1] - pressed, 1.0, 0.05);
    h.Seconds(1);
    EXPECT_EQ(triggers.size(), 2u);

    // The soft currency is in the save when the win window is asked for.
    std::vector<int> savedAtShowWin;
    auto winSub = h.events.showWin->SubscribeWithSkip([&] { savedAtShowWin.push_back(SavedSoftCurrency()); });
    ASSERT_TRUE(PlayToTheEnd(m, 60 * 120));
    winSub->Dispose();

    ASSERT_EQ(savedAtShowWin.size(), 1u) << "exactly one win";
    EXPECT_EQ(savedAtShowWin[0], softBefore + 120);
    auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["level_number"], 1) << "the level just won, not the next";
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_GT(finish[0]["time"].get<double>(), 3.0) << "the time runs from the load, start window included";
    EXPECT_EQ(h.events.companyLevel->Value(), 2);
    auto win = h.guiManager->GetWindow<WinWindow>();
    EXPECT_TRUE(h.StepUntil([&] { return win->IsShown(); }, 60));

    // Nothing more comes of it while the win window stays up.
    h.Seconds(5);
    EXPECT_EQ(h.AnalyticsEvents("level_finish").size(), 1u);
    EXPECT_EQ(h.events.companyLevel->Value(), 2);
}

}  // namespace
