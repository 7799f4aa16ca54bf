// The autoplayer in the menu: it clicks through to the next campaign level as a person would (the
// campaign button, the mission plate's play, the shop's play), whatever the menu shows when it
// starts, and only when asked to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/scenes/LoadSceneController.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/SettingsWindow.h"
#include "tests/support/LevelHarness.h"

namespace {

// What the menu shows when the autoplayer takes over.
struct MenuCase {
    const char* name;
    std::function<void(LevelHarness&)> arrange;
    bool playFromMenu;
    bool reachesLevel;
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; }

class AutoPlayerMenuTest : public ::testing::TestWithParam<MenuCase> {
protected:
    AutoPlayerMenuTest() {
        shown = h.events.onWindowShow->SubscribeWithSkip([this](const engine::Ref<BaseWindow>& w) {
            if (w) windowsShown.push_back(w->gameObject().name());
        });
    }
    ~AutoPlayerMenuTest() override { shown->Dispose(); }

    bool InMenu() { return h.engine().scenes().GetActiveScene().buildIndex() == LoadSceneController::MetaSceneId; }

    LevelHarness h;
    engine::DisposablePtr shown;
    std::vector<std::string> windowsShown;
};

TEST_P(AutoPlayerMenuTest, ClicksThroughToTheCampaignLevel) {
    const MenuCase& c = GetParam();
    ASSERT_TRUE(InMenu());
    h.events.companyLevel->SetValue(3);
    c.arrange(h);
    h.Frames(2);

    AutoPlayer::Options options;
    options.playFromMenu = c.playFromMenu;
    AutoPlayer& player = AutoPlayer::Create(options);
    const bool reached = h.StepUntil([&] { return h.Manager() != nullptr; }, 60 * 20);
    ASSERT_EQ(reached, c.reachesLevel) << "phase " << AutoPlayer::PhaseName(player.report().phase);
    if (!c.reachesLevel) {
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(player.report().phase, AutoPlayer::Phase::Menu);
        return;
    }
    // It goes on into the level: the start window closed, the level the save is at started.
    ASSERT_TRUE(h.StepUntil([&] { return !h.AnalyticsEvents("level_start").empty(); }, 60 * 20));
    EXPECT_EQ(h.AnalyticsEvents("level_start")[0]["level_number"], 3);
    // The level came from the shop, opened in play mode by the plate.
    EXPECT_NE(std::find(windowsShown.begin(), windowsShown.end(), "UpgradeWeaponWindow"), windowsShown.end());
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

void Nothing(LevelHarness&) {}

void OpenSettings(LevelHarness& h) { h.guiManager->ShowWindow<SettingsWindow>(false, false); }

void OpenPlate(LevelHarness& h) { h.Click(h.guiView->companyBtn->gameObject()); }

void OpenShop(LevelHarness& h) {
    OpenPlate(h);
    h.Frames(1);
    h.Click(h.guiView->missionPlateView->playBtn->gameObject());
}

// The shop opened from the menu's weapons button offers no play: it is closed, and the campaign
// button taken.
void OpenShopToBrowse(LevelHarness& h) { h.Click(h.guiView->openUpgradeWindow->gameObject()); }

INSTANTIATE_TEST_SUITE_P(
    Menu, AutoPlayerMenuTest,
    ::testing::Values(MenuCase{"FromTheBareMenu", &Nothing, true, true},
                      MenuCase{"PastTheSettingsWindow", &OpenSettings, true, true},
                      MenuCase{"FromTheOpenPlate", &OpenPlate, true, true},
                      MenuCase{"FromTheShopInPlayMode", &OpenShop, true, true},
                      MenuCase{"PastTheShopOpenedToBrowse", &OpenShopToBrowse, true, true},
                      MenuCase{"NotWhenNotAsked", &Nothing, false, false}),
    CaseName);

// The shop's play button shows only when the shop was opened to start a level, and starts it once.
TEST(UpgradeWeaponWindowPlayTest, ThePlayButtonShowsInPlayModeAndLoadsTheLevelOnce) {
    LevelHarness h;
    auto shop = h.guiManager->GetWindow<UpgradeWeaponWindow>();
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->_playBtn);

    h.Click(h.guiView->openUpgradeWindow->gameObject());
    ASSERT_TRUE(shop->IsShown());
    EXPECT_FALSE(shop->_playBtn->gameObject().activeInHierarchy()) << "opened to browse";
    h.Click(shop->CloseBtn()->gameObject());
    h.Frames(2);
    ASSERT_FALSE(shop->IsShown());

    h.Click(h.guiView->companyBtn->gameObject());
    h.Frames(1);
    h.Click(h.guiView->missionPlateView->playBtn->gameObject());
    ASSERT_TRUE(shop->IsShown());
    ASSERT_TRUE(shop->_playBtn->gameObject().activeInHierarchy()) << "opened by the plate's play";
    int loads = 0;
    auto loaded = h.events.sceneLoadedEvent->SubscribeWithSkip([&](const int& index) {
        loads += index == LoadSceneController::GameplaySceneId;
    });
    h.Click(shop->_playBtn->gameObject());
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager() != nullptr; }, 120));
    h.Frames(30);
    loaded->Dispose();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(shop->IsShown());
}

// After a win the autoplayer goes back through the menu into the next level on its own.
TEST(AutoPlayerCampaignTest, WinsALevelAndPlaysTheNextFromTheMenu) {
    LevelHarness h;
    AutoPlayer::Options options;
    options.playFromMenu = true;
    options.restartOnLoss = false;
    AutoPlayer& player = AutoPlayer::Create(options);
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    std::weak_ptr<LevelManager> first = h.ManagerPtr();
    ASSERT_TRUE(h.StepUntil([&] { return player.report().wins + player.report().losses > 0; }, 60 * 180));
    ASSERT_EQ(player.report().wins, 1);
    ASSERT_TRUE(h.StepUntil(
        [&] {
            auto now = h.ManagerPtr();
            return now && now != first.lock();
        },
        60 * 30))
        << "phase " << AutoPlayer::PhaseName(player.report().phase);
    ASSERT_TRUE(h.StepUntil([&] { return h.AnalyticsEvents("level_start").size() == 2; }, 60 * 20));
    EXPECT_EQ(h.AnalyticsEvents("level_start")[1]["level_number"], 2);
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
