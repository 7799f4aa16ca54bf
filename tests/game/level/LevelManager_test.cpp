// The campaign level manager through the level harness, on level files of the test's own where a
// case needs a shape the shipped levels do not have, and its installers.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/enums/ItemIds.h"
#include "game/items/ItemCount.h"
#include "game/level/BossLevelManagerInstaller.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelManagerInstaller.h"
#include "game/level/LevelView.h"
#include "game/level/SniperLevelManagerInstaller.h"
#include "game/player/PlayerPm.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/scenes/LoadSceneController.h"
#include "game/tutorial/LevelTutorials.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/shooter/AimController.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/GrenadeButton.h"
#include "game/ui/hud/AmmoController.h"
#include "game/units/PointBarController.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/BossHealthBar.h"
#include "game/units/strategy/WaitStrategy.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using level_play::LevelPlayTest;
using level_play::ScratchData;

int ActiveSceneIndex(LevelHarness& h) { return h.engine().scenes().GetActiveScene().buildIndex(); }

// The data folder is made before the harness boots on it.
struct ScratchHolder {
    ScratchData data;
};

class ScratchLevelTest : private ScratchHolder, public LevelPlayTest {
protected:
    ScratchLevelTest() : LevelPlayTest(ScratchHolder::data) {}
    const ScratchData& Data() const { return ScratchHolder::data; }

    // Level 1's file, cut down to its first `waypoints` waypoints.
    nlohmann::json FirstWaypointsOfLevelOne(std::size_t waypoints) const {
        nlohmann::json level = Data().ReadLevel(1);
        auto& list = level["waypoints"];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(waypoints), list.end());
        return level;
    }
};

// --- Level files that do not load ---

struct BadFile {
    const char* name;
    int level;
    bool remove;     // removed, else written with `text`
    const char* text;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadLevelFileTest : public ScratchLevelTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLevelFileTest, SaysWhichFileAndGoesBackToTheMenu) {
    const BadFile& c = GetParam();
    if (c.remove)
        Data().RemoveLevel(c.level);
    else
        Data().WriteLevel(c.level, std::string(c.text));
    ASSERT_TRUE(h.LoadCampaignLevel(c.level));
    ASSERT_TRUE(h.StepUntil([&] { return ActiveSceneIndex(h) == 1; }, 240)) << "back to the menu";
    h.Frames(30);
    const std::string file = "levels/level" + std::to_string(c.level) + ".json";
    bool named = false;
    for (const auto& line : h.log().lines()) named = named || line.text.find(file) != std::string::npos;
    EXPECT_TRUE(named) << "a line names " << file;
    EXPECT_FALSE(h.guiManager->backgroundActive()) << "not left behind the loading background";
    EXPECT_TRUE(h.AnalyticsEvents("level_start").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadLevelFileTest,
                         ::testing::Values(BadFile{"Missing", 2, true, ""},
                                           BadFile{"NotJson", 3, false, "{\"waypoints\": [ {"},
                                           BadFile{"WrongShape", 3, false, "{\"waypoints\": 7}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- One waypoint: the level is won once, with a fight or without ---

struct OneWaypoint {
    const char* name;
    bool noEnemy;
};
void PrintTo(const OneWaypoint& c, std::ostream* os) { *os << c.name; }

class OneWaypointTest : public ScratchLevelTest, public ::testing::WithParamInterface<OneWaypoint> {};

TEST_P(OneWaypointTest, IsWonExactlyOnce) {
    nlohmann::json level = FirstWaypointsOfLevelOne(1);
    level["waypoints"][0]["noEnemy"] = GetParam().noEnemy;
    Data().WriteLevel(1, level);
    std::vector<int> wins;
    auto sub = h.events.showWin->SubscribeWithSkip([&] { wins.push_back(1); });
    ASSERT_TRUE(StartLevel(1));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(PlayToTheEnd(m, 60 * 30));
    // The player model still runs past its last waypoint afterwards: that is no second win.
    h.Seconds(10);
    sub->Dispose();
    EXPECT_EQ(wins.size(), 1u);
    EXPECT_EQ(h.AnalyticsEvents("level_finish").size(), 1u);
    EXPECT_EQ(h.events.companyLevel->Value(), 2);
}

INSTANTIATE_TEST_SUITE_P(Waypoint, OneWaypointTest,
                         ::testing::Values(OneWaypoint{"WithAFight", false}, OneWaypoint{"WithoutEnemies", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The items of the first levels ---

struct Items {
    int level;
    int medKits;
    int grenades;
};
void PrintTo(const Items& c, std::ostream* os) { *os << "level" << c.level; }

class ItemCountTest : public ScratchLevelTest, public ::testing::WithParamInterface<Items> {};

TEST_P(ItemCountTest, StartsWithTheLevelsMedkitsAndGrenades) {
    const Items& c = GetParam();
    Data().WriteLevel(c.level, Data().ReadLevel(1));
    ASSERT_TRUE(StartLevel(c.level));
    LevelManager& m = *h.Manager();
    EXPECT_EQ(m.medKitCount()->Value(), c.medKits);
    EXPECT_EQ(m.grenadeCount()->Value(), c.grenades);
    EXPECT_EQ(h.guiView->medKitBtn->gameObject().activeSelf(), c.medKits > 0) << "the medkit button with the medkit";
}

INSTANTIATE_TEST_SUITE_P(Levels, ItemCountTest, ::testing::Values(Items{3, 0, 0}, Items{4, 1, 1}, Items{5, 1, 1}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Level 4: the grenade walkthrough at the first notice of the waypoint signal takes the medkit away,
// and it comes back with its walkthrough at the 15th arrival after that; departures do not count.
TEST_F(ScratchLevelTest, LevelFourHandsTheMedkitBackAfterFifteenArrivals) {
    Data().WriteLevel(4, Data().ReadLevel(1));
    h.tutorials->HandOut<GrenadeTutorial>();
    h.tutorials->HandOut<MedKitTutorial>();
    // Behind the start window the player stands still: the notices are the test's alone.
    ASSERT_TRUE(h.LoadCampaignLevel(4));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(h.StepUntil([&] { return m.waitingForStartWindow(); }, 120));
    ASSERT_EQ(m.medKitCount()->Value(), 1);
    const auto& atPoint = m.onPlayerAtPoint();

    atPoint->Notify(false);  // the first notice, a departure, starts the walkthroughs
    EXPECT_EQ(m.medKitCount()->Value(), 0);
    ASSERT_EQ(h.tutorials->HandedOutCount<GrenadeTutorial>(), 1);
    EXPECT_TRUE(h.tutorials->Last<GrenadeTutorial>()->waitingForClick);
    for (int arrival = 1; arrival <= 14; ++arrival) {
        atPoint->Notify(true);
        atPoint->Notify(false);
        atPoint->Notify(false);
        EXPECT_EQ(m.medKitCount()->Value(), 0) << "after arrival " << arrival;
    }
    atPoint->Notify(true);
    EXPECT_EQ(m.medKitCount()->Value(), 1) << "the 15th arrival";
    EXPECT_EQ(h.tutorials->HandedOutCount<MedKitTutorial>(), 0) << "the walkthrough comes 3 s later";
    h.Seconds(3.1);
    EXPECT_EQ(h.tutorials->HandedOutCount<MedKitTutorial>(), 1);
    // Once handed out, the hook is gone: later arrivals ask for nothing more.
    atPoint->Notify(true);
    h.Seconds(3.1);
    EXPECT_EQ(h.tutorials->HandedOutCount<MedKitTutorial>(), 1);
    EXPECT_EQ(h.tutorials->HandedOutCount<GrenadeTutorial>(), 1) << "the level-4 walkthroughs start once";
}

// The input walkthrough holds fire back at the first waypoint and gives it back with the second
// one; a walkthrough finished once the level is gone reaches nothing.
TEST_F(LevelPlayTest, TheInputWalkthroughHoldsFireBackUntilItsWaitEnds) {
    h.tutorials->HandOut<InputTutorial>();
    h.tutorials->HandOut<SecondInputTutorial>();
    ASSERT_TRUE(StartLevel(1));
    ASSERT_TRUE(h.StepUntil([&] { return !arrivals.empty(); }, 60 * 20));
    auto input = h.tutorials->Last<InputTutorial>();
    ASSERT_TRUE(input);
    EXPECT_FLOAT_EQ(input->waitingSeconds, 3.0f);
    h.tutorials->Withdraw<InputTutorial>();  // passed: asked again, it is no longer handed out

    input->Finish();
    auto second = h.tutorials->Last<SecondInputTutorial>();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->waitingForClick);
    EXPECT_EQ(h.tutorials->HandedOutCount<SecondInputTutorial>(), 1);

    // A walkthrough still waiting when the level goes.
    h.tutorials->HandOut<InputTutorial>();
    ASSERT_TRUE(StartLevel(1));
    ASSERT_TRUE(h.StepUntil([&] { return h.tutorials->HandedOutCount<InputTutorial>() == 2; }, 60 * 20));
    auto late = h.tutorials->Last<InputTutorial>();
    h.sceneLoader->LoadLevelMetaScene(true);
    ASSERT_TRUE(h.StepUntil([&] { return ActiveSceneIndex(h) == 1; }, 120));
    h.Frames(2);  // the manager's memory is released
    late->Finish();
    EXPECT_EQ(h.tutorials->HandedOutCount<SecondInputTutorial>(), 1) << "nothing asked by a gone level";
}

// Level 5: closing the start window arms the player once more, and only the first time.
TEST_F(ScratchLevelTest, LevelFiveArmsThePlayerAgainWhenTheFirstStartWindowCloses) {
    for (int level : {4, 5}) Data().WriteLevel(level, Data().ReadLevel(1));
    struct Case {
        int level;
        int armingsAfterStart;
    };
    for (const Case& c : {Case{4, 1}, Case{5, 2}}) {
        ASSERT_TRUE(StartLevel(c.level)) << c.level;
        LevelManager& m = *h.Manager();
        EXPECT_EQ(m.armings(), c.armingsAfterStart) << "level " << c.level;
        if (c.level != 5) continue;
        // A restart shows the start window again; its closing arms nothing extra.
        ASSERT_TRUE(h.StepUntil([&] { return !triggers.empty(); }, 60 * 20));
        ASSERT_TRUE(DieAndWaitForTheLoseWindow(m));
        PressLoseWindow(true);
        ASSERT_TRUE(h.StepUntil([&] { return m.waitingForStartWindow(); }, 120));
        CloseStartWindow();
        ASSERT_TRUE(h.StepUntil([&] { return m.levelStarted(); }, 30));
        EXPECT_EQ(m.armings(), c.armingsAfterStart + 1) << "the restart's own arming only";
    }
}

// A restart after a loss at a waypoint whose enemies wait for the first shot: the first shot of the
// new attempt triggers them again.
TEST_F(ScratchLevelTest, TheFirstShotAfterARestartTriggersTheEnemiesAgain) {
    nlohmann::json level = Data().ReadLevel(1);
    level["waypoints"][0]["enemiesAttackFirst"] = false;
    Data().WriteLevel(1, level);
    ASSERT_TRUE(StartLevel(1));
    LevelManager& m = *h.Manager();
    auto fireAtTheWaypoint = [&] {
        EXPECT_TRUE(h.StepUntil([&] { return AtCurrentWaypoint(m); }, 60 * 20));
        h.Seconds(1.5);
        const std::size_t before = triggers.size();
        const double pressed = Now();
        h.PressFire();
        h.ReleaseFire();
        EXPECT_TRUE(h.StepUntil([&] { return triggers.size() > before; }, 120)) << "the first shot triggers them";
        if (triggers.size() > before) {
            EXPECT_NEAR(triggers.back() - pressed, 1.0, 0.05);
        }
    };
    fireAtTheWaypoint();
    EXPECT_FALSE(m.firstShot());

    ASSERT_TRUE(DieAndWaitForTheLoseWindow(m));
    PressLoseWindow(true);
    ASSERT_TRUE(h.StepUntil([&] { return m.waitingForStartWindow(); }, 120));
    EXPECT_TRUE(m.firstShot());
    arrivals.clear();
    atPoint = false;
    CloseStartWindow();
    ASSERT_TRUE(h.StepUntil([&] { return m.levelStarted(); }, 30));
    fireAtTheWaypoint();
}

// --- What a win pays ---

struct WinPay {
    const char* name;
    int level;
    int rewardIndex;
    bool pattern;          // a reward pattern paid besides the soft currency
    int nextRewardIndex;
    int farmIndexStep;     // how far the farm index moves
};
void PrintTo(const WinPay& c, std::ostream* os) { *os << c.name; }

class WinPayTest : public ScratchLevelTest, public ::testing::WithParamInterface<WinPay> {};

TEST_P(WinPayTest, PaysTheSoftCurrencyAndFromLevelSevenAPattern) {
    const WinPay& c = GetParam();
    Data().WriteLevel(c.level, Data().ReadLevel(1));
    h.events.rewardIndex->SetValue(c.rewardIndex);
    h.events.farmIndex->SetValue(0);
    const int softBefore = h.events.softCurrency->Value();
    ASSERT_TRUE(StartLevel(c.level));
    const auto& levelRewards = h.presets.companyLevelCollection->GetItemRewards(c.level - 1);
    int soft = 0;
    for (const ItemCount& item : levelRewards)
        if (item.Id == ItemIds::SoftCurrency) soft = item.Count;
    const std::size_t patternSize = h.presets.rewardCollection->GetItemRewards(c.rewardIndex).size();

    h.Console("WinLevel");
    auto win = h.guiManager->GetWindow<WinWindow>();
    ASSERT_TRUE(h.StepUntil([&] { return win->IsShown(); }, 60));
    EXPECT_EQ(h.events.softCurrency->Value(), softBefore + soft);
    EXPECT_EQ(win->_rewardsView.size(), (c.pattern ? patternSize : 0u) + 1u) << "one row per reward";
    EXPECT_EQ(h.events.rewardIndex->Value(), c.nextRewardIndex);
    EXPECT_EQ(h.events.farmIndex->Value(), c.farmIndexStep);
    EXPECT_EQ(h.events.companyLevel->Value(), c.level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, WinPayTest,
                         ::testing::Values(WinPay{"LevelSixSoftOnly", 6, 3, false, 3, 0},
                                           WinPay{"LevelSevenPattern", 7, 3, true, 4, 1},
                                           WinPay{"LevelSevenLastPatternWraps", 7, 7, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The debug-console commands ---

TEST_F(LevelPlayTest, TheConsoleCommandsActOnTheLiveLevel) {
    ASSERT_TRUE(StartLevel(1));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(h.StepUntil([&] { return !triggers.empty() && !m.enemyUnits()->empty(); }, 60 * 20));

    // SwitchAI: the units park on a wait, and the second use gives each its own behaviour back.
    ASSERT_TRUE(h.StepUntil(
        [&] {
            for (const auto& unit : *m.enemyUnits())
                if (!unit->currentStrategy()) return false;
            return true;
        },
        60 * 10));
    std::vector<UnitStrategyPtr> before;
    for (const auto& unit : *m.enemyUnits()) before.push_back(unit->currentStrategy());
    h.Console("SwitchAI");
    for (const auto& unit : *m.enemyUnits())
        EXPECT_TRUE(std::dynamic_pointer_cast<WaitStrategy>(unit->currentStrategy())) << "parked";
    h.Frames(10);
    h.Console("SwitchAI");
    ASSERT_EQ(m.enemyUnits()->size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ((*m.enemyUnits())[i]->currentStrategy(), before[i]) << "unit " << i << " resumes";

    // Next: the living enemies die and the step moves on.
    h.Console("Next");
    ASSERT_TRUE(h.StepUntil([&] { return m.stepIndex() == 1; }, 120));
    for (const auto& unit : *m.enemyUnits()) EXPECT_TRUE(!unit || unit->isDead());

    // WinLevel, twice: one win.
    h.Console("WinLevel");
    h.Console("WinLevel");
    h.Frames(5);
    auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_EQ(h.events.companyLevel->Value(), 2);
}

// --- The installers ---

// The campaign manager, recording whether the pool was already gone when it was disposed.
class OrderManager : public LevelManager {
public:
    using LevelManager::LevelManager;
    static inline int disposals = 0;
    static inline bool poolDisposedFirst = false;

protected:
    void OnDispose() override {
        ++disposals;
        poolDisposedFirst = _ctx.objectPoolSystem && _ctx.objectPoolSystem->isDisposed();
        LevelManager::OnDispose();
    }
};

class OrderInstaller : public LevelManagerInstaller {
protected:
    std::shared_ptr<BaseLevelManager> CreateManager(BaseLevelManager::Ctx ctx) override {
        return BaseLevelManager::Create<OrderManager>(std::move(ctx));
    }
};

// The context an installer builds, without starting its level.
template <class Installer>
class ContextOf : public Installer {
public:
    using Installer::BuildCtx;
};

TEST_F(LevelPlayTest, TheInstallerDisposesTheManagerBeforeThePool) {
    auto& viewObject = engine::GameObject::Create("LevelView");
    auto& view = viewObject.AddComponent<LevelView>();
    auto& go = engine::GameObject::Create("Installer");
    go.SetActive(false);
    auto& installer = go.AddComponent<OrderInstaller>();
    installer.projectContainer = h.container;
    installer._levelView = &view;
    go.SetActive(true);
    h.Frames(2);
    ASSERT_TRUE(installer.levelManager());
    auto pool = installer.objectPoolSystem();
    ASSERT_TRUE(pool);
    OrderManager::disposals = 0;

    engine::Destroy(go);
    h.Frames(1);
    EXPECT_EQ(OrderManager::disposals, 1);
    EXPECT_FALSE(OrderManager::poolDisposedFirst);
    EXPECT_TRUE(pool->isDisposed());
}

// The boss and sniper scenes are not playable yet: each says so and goes back to the menu.
TEST_F(LevelPlayTest, TheBossAndSniperScenesSaySoAndReturnToTheMenu) {
    struct Scene {
        int index;
        const char* line;
    };
    for (const Scene& scene : {Scene{3, "[SniperLevelManager] the sniper level is not playable yet; back to the menu"},
                               Scene{4, "[BossLevelManager] the boss level is not playable yet; back to the menu"}}) {
        h.sceneLoader->DoSwitchScene(scene.index, true);
        ASSERT_TRUE(h.StepUntil([&] { return ActiveSceneIndex(h) == scene.index; }, 60)) << scene.index;
        ASSERT_TRUE(h.StepUntil([&] { return ActiveSceneIndex(h) == 1; }, 60)) << scene.index;
        EXPECT_TRUE(h.log().Contains(scene.line)) << scene.line;
    }
}

TEST_F(LevelPlayTest, EachSceneHandsItsManagerItsOwnHud) {
    auto ctxOf = [&](auto& installer) {
        installer.projectContainer = h.container;
        installer.gameObject().SetActive(true);  // wakes: the scene's container, the interface
        auto ctx = installer.BuildCtx();
        engine::Destroy(installer.gameObject());
        return ctx;
    };
    auto make = [](auto* tag) -> auto& {
        using T = std::remove_pointer_t<decltype(tag)>;
        auto& go = engine::GameObject::Create("Installer");
        go.SetActive(false);
        return go.AddComponent<T>();
    };
    auto campaign = ctxOf(make(static_cast<ContextOf<LevelManagerInstaller>*>(nullptr)));
    auto boss = ctxOf(make(static_cast<ContextOf<BossLevelManagerInstaller>*>(nullptr)));
    auto sniper = ctxOf(make(static_cast<ContextOf<SniperLevelManagerInstaller>*>(nullptr)));
    h.Frames(1);

    EXPECT_TRUE(campaign.grenadeButton);
    EXPECT_FALSE(campaign.bossHealth);
    EXPECT_FALSE(campaign.zoomLevel);
    EXPECT_TRUE(campaign.ammoController && campaign.pointBarController && campaign.aimController);

    EXPECT_TRUE(boss.grenadeButton);
    EXPECT_TRUE(boss.bossHealth);
    EXPECT_EQ(boss.bossHealth.get(), h.guiView->bossHealth.get());

    EXPECT_FALSE(sniper.grenadeButton);
    EXPECT_FALSE(sniper.bossHealth);
    EXPECT_EQ(sniper.zoomLevel, h.events.zoomLevel);
    EXPECT_TRUE(sniper.aimController);
    EXPECT_NE(sniper.aimController.get(), campaign.aimController.get()) << "the sniper canvas's own";
    for (const auto* ctx : {&campaign, &boss, &sniper}) {
        EXPECT_TRUE(ctx->container);
        EXPECT_FALSE(ctx->onEndGame);
        EXPECT_FALSE(ctx->healthNormalized);
    }
}

}  // namespace
