// Campaign levels played end to end through the level harness: the real scene, installer, manager,
// player, spawner, commander, HUD and windows, on the shipped level files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerPm.h"
#include "game/scenes/LoadSceneController.h"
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
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// The player killed at a waypoint: the quarter reward and the lose window; its restart replays the
// level in place, its close goes back to the menu.
TEST_F(LevelPlayTest, ALossPaysAQuarterAndTheLoseWindowRestartsOrLeaves) {
    const int softBefore = h.events.softCurrency->Value();
    ASSERT_TRUE(StartLevel(1));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(h.StepUntil([&] { return !triggers.empty(); }, 60 * 20));
    engine::Transform* holder = m.levelObjectsParent().get();
    ASSERT_NE(holder, nullptr);
    const std::string environment = m.environmentInstance()->name();

    h.Console("PlayerTakeDmg 100000");
    ASSERT_TRUE(h.StepUntil([&] { return m.resultReached(); }, 120)) << "the loss comes a second after the death";
    auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "lose");
    EXPECT_EQ(h.events.softCurrency->Value(), softBefore + 120 / 4);
    EXPECT_EQ(SavedSoftCurrency(), softBefore + 120 / 4);
    EXPECT_EQ(h.events.companyLevel->Value(), 1) << "a loss does not advance the campaign";
    auto lose = h.guiManager->GetWindow<LoseWindow>();
    ASSERT_TRUE(h.StepUntil([&] { return lose->IsShown(); }, 60));

    // Restart: the level file again, the start window again, one environment, the timer from 0.
    PressLoseWindow(true);
    ASSERT_TRUE(h.StepUntil([&] { return m.waitingForStartWindow(); }, 120));
    EXPECT_EQ(h.Manager(), &m) << "restarted in place";
    EXPECT_EQ(m.startRoutineRuns(), 2);
    EXPECT_LT(m.levelTime(), 1.0f);
    EXPECT_FALSE(m.endLevelEventSent());
    int environments = 0;
    for (int i = 0; i < static_cast<int>(holder->childCount()); ++i)
        environments += holder->GetChild(i)->gameObject().name() == environment;
    EXPECT_EQ(environments, 1);
    EXPECT_TRUE(m.waveDisposables().empty()) << "the lost attempt's wave is gone";

    const std::size_t triggersBefore = triggers.size();
    const std::size_t arrivalsBefore = arrivals.size();
    CloseStartWindow();
    ASSERT_TRUE(h.StepUntil([&] { return m.levelStarted(); }, 30));
    EXPECT_EQ(m.stepIndex(), 0);
    ASSERT_TRUE(h.StepUntil([&] { return arrivals.size() > arrivalsBefore; }, 60 * 20));
    ASSERT_TRUE(h.StepUntil([&] { return triggers.size() > triggersBefore; }, 120)) << "step 0's enemies again";
    EXPECT_NEAR(triggers.back() - arrivals.back(), 1.0, 0.05);

    // The second loss, and the lose window closed without a restart: the menu.
    ASSERT_TRUE(DieAndWaitForTheLoseWindow(m));
    PressLoseWindow(false);
    ASSERT_TRUE(h.StepUntil([&] { return h.engine().scenes().GetActiveScene().buildIndex() == 1; }, 120));
    EXPECT_EQ(h.Manager(), nullptr);
    finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 2u) << "no game_closed after a result";
    EXPECT_EQ(finish[1]["result"], "lose");
}

// Leaving during the start window: one "game_closed" and nothing after it; the manager leaves
// nothing running behind it.
TEST_F(LevelPlayTest, LeavingDuringTheStartWindowClosesTheAttemptOnce) {
    ASSERT_TRUE(h.LoadCampaignLevel(2));
    std::shared_ptr<LevelManager> m = h.ManagerPtr();
    ASSERT_TRUE(h.StepUntil([&] { return m->waitingForStartWindow(); }, 120));
    h.Seconds(1);

    h.sceneLoader->LoadLevelMetaScene(true);
    ASSERT_TRUE(h.StepUntil([&] { return h.engine().scenes().GetActiveScene().buildIndex() == 1; }, 120));
    EXPECT_TRUE(m->isDisposed());
    auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "game_closed");
    EXPECT_EQ(finish[0]["level_number"], 2);
    EXPECT_GT(finish[0]["time"].get<double>(), 0.9);

    // The start window goes away later: no routine wakes, nothing is sent, nothing is spawned.
    h.guiManager->GetWindow<StartShoutoutWindow>()->Hide();
    h.Seconds(5);
    EXPECT_TRUE(h.AnalyticsEvents("level_start").empty());
    EXPECT_EQ(h.AnalyticsEvents("level_finish").size(), 1u);
    EXPECT_FALSE(m->levelStarted());
    EXPECT_TRUE(m->waveDisposables().empty());
    EXPECT_TRUE(m->stepDisposables().empty());
    EXPECT_TRUE(m->levelDisposables().empty());
    EXPECT_FALSE(m->levelTimerRunning());
    for (const char* command : {"WinLevel", "Next", "SwitchAI"})
        EXPECT_FALSE(h.engine().console().Has(command)) << command;
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty()) << "the cancelled start routine ends quietly";
}

}  // namespace

namespace {

// Every shipped campaign level loads, starts behind its start window and is won once its waves
// are killed where the player stands.
class ShippedCampaignLevelTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedCampaignLevelTest, StartsAndIsWon) {
    const int level = GetParam();
    ASSERT_TRUE(StartLevel(level));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(PlayToTheEnd(m, 60 * 600)) << "level " << level << " stopped at step " << m.stepIndex();
    auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_EQ(finish[0]["level_number"], level);
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShippedCampaignLevelTest, ::testing::Range(1, 31),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
