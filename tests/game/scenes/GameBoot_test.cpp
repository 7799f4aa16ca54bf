// The game from launch: the real start scene booted headless on a fresh save, the first-launch
// route into campaign level 1, the level won by the autoplayer, and the route on into level 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/rx/Disposable.h"
#include "engine/sdk/SdkCallLog.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/enums/ItemIds.h"
#include "game/enums/TypeTutorial.h"
#include "game/level/LevelManager.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/scenes/BootstrapInstaller.h"
#include "game/scenes/LoadSceneController.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/userdata/UserData.h"
#include "tests/support/LevelHarness.h"

namespace {

int SoftRewardOfLevel(const LevelHarness& h, int level) {
    int soft = 0;
    for (const auto& item : h.presets.companyLevelCollection->GetItemRewards(level - 1))
        if (item.Id == ItemIds::SoftCurrency) soft = item.Count;
    return soft;
}

// One analytics call as the test compares it: the call, and the event's name and parameters.
struct Call {
    std::string call;
    std::string name;
    nlohmann::json params;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* os) { *os << c.call << " " << c.name << " " << c.params.dump(); }

std::vector<Call> AnalyticsCalls(const engine::sdk::SdkCallLog& log) {
    std::vector<Call> calls;
    for (const auto& line : log.lines()) {
        if (!line.contains("call")) continue;
        Call c{line["call"], "", nullptr};
        const auto& args = line["args"];
        if (c.call == "reportEvent") {
            c.name = args["name"];
            c.params = args["params"];
        } else if (c.call == "activate") {
            c.params = {{"handleFirstActivationAsUpdate", args["handleFirstActivationAsUpdate"]}};
        } else if (c.call == "sendEventsBuffer") {
            c.params = {{"events", args["events"]}};
        }
        calls.push_back(std::move(c));
    }
    return calls;
}

TEST(GameBootTest, AFreshSaveGoesFromTheMenuIntoLevelOneWinsItAndIsSentOnToLevelTwo) {
    LevelHarness::Options options;
    options.realTutorials = true;  // a fresh save: nothing passed
    options.appSdks = true;
    options.untilMenu = false;
    LevelHarness h(options);
    ASSERT_TRUE(h.installer);

    std::vector<int> scenes;
    std::vector<double> levelLoadedAt;  // scaled game time of each level scene's load
    double wonAt = -1;
    std::vector<std::string> windows;
    auto loaded = h.events.sceneLoadedEvent->SubscribeWithSkip([&](const int& index) {
        scenes.push_back(index);
        if (index == LoadSceneController::GameplaySceneId) levelLoadedAt.push_back(h.engine().time().time());
    });
    auto won = h.events.showWin->SubscribeWithSkip([&] { wonAt = h.engine().time().time(); });
    auto shown = h.events.onWindowShow->SubscribeWithSkip([&](const engine::Ref<BaseWindow>& window) {
        windows.push_back(window ? window->gameObject().name() : "<gone>");
    });
    AutoPlayer& player = AutoPlayer::Create({});

    // The menu sends the fresh player straight into campaign level 1.
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager() != nullptr; }, 600)) << "scenes seen " << scenes.size();
    EXPECT_EQ(scenes, (std::vector<int>{LoadSceneController::MetaSceneId, LoadSceneController::GameplaySceneId}));
    EXPECT_EQ(h.events.companyLevel->Value(), 1);

    ASSERT_TRUE(h.StepUntil([&] { return player.report().wins == 1; }, 60 * 300))
        << "phase " << AutoPlayer::PhaseName(player.report().phase);
    EXPECT_EQ(player.report().losses, 0);
    // Back to the menu, and from there on into level 2 while the first levels' tutorial runs.
    ASSERT_TRUE(h.StepUntil([&] { return h.AnalyticsEvents("level_start").size() == 2; }, 60 * 60))
        << "scenes seen " << scenes.size();
    EXPECT_EQ(scenes, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(windows, (std::vector<std::string>{"StartShoutoutWindow", "WinWindow", "StartShoutoutWindow"}));

    // The save: level 2 and the soft currency of the win.
    const auto progress = nlohmann::json::parse(h.engine().prefs().GetString(UserData::ProgressKey));
    EXPECT_EQ(progress["currentLevel"], 2);
    EXPECT_EQ(progress["softCurrency"], SoftRewardOfLevel(h, 1));
    EXPECT_GT(SoftRewardOfLevel(h, 1), 0);
    // The fire hint of level 1 is passed; the first levels' tutorial runs on until level 7.
    EXPECT_TRUE(h.userData->TutorPassed(TypeTutorial::InputTutorial));
    EXPECT_FALSE(h.userData->TutorPassed(TypeTutorial::TutorialFirstLevels));

    // The analytics, in order: the activation as a new install, the bootstrap's event held in the
    // buffer until the level start sends it, then the level's result.
    auto calls = AnalyticsCalls(h.sdks->analytics.log());
    ASSERT_EQ(calls.size(), 8u);
    ASSERT_EQ(levelLoadedAt.size(), 2u);
    ASSERT_GT(wonAt, 0);
    const double levelTime = calls[4].params.value("time", -1.0);
    EXPECT_NEAR(levelTime, wonAt - levelLoadedAt[0], 0.05) << "scaled seconds from the level's start";
    const std::vector<Call> expected{
        {"activate", "", {{"handleFirstActivationAsUpdate", false}}},
        {"reportEvent", "game_systems_inited", nullptr},
        {"reportEvent", "level_start", {{"level_number", 1}}},
        {"sendEventsBuffer", "", {{"events", 2}}},
        {"reportEvent", "level_finish", {{"level_number", 1}, {"result", "win"}, {"time", calls[4].params["time"]}}},
        {"sendEventsBuffer", "", {{"events", 1}}},
        {"reportEvent", "level_start", {{"level_number", 2}}},
        {"sendEventsBuffer", "", {{"events", 1}}},
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(calls[4].params.begin().key(), "level_number") << "parameters in their order";

    loaded->Dispose();
    won->Dispose();
    shown->Dispose();
}

// The route holds until the first levels' tutorial completes (at level 7): a launch after that
// lands in the menu and stays there.
TEST(GameBootTest, OnceTheFirstLevelsTutorialIsPassedALaunchStaysInTheMenu) {
    const auto save = std::filesystem::temp_directory_path() / ("shooter-boot-route-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    struct Launch {
        bool completeFirstLevels;
        int sceneAfter;
    };
    for (const Launch launch : {Launch{true, LoadSceneController::GameplaySceneId}, Launch{false, LoadSceneController::MetaSceneId}}) {
        LevelHarness::Options options;
        options.realTutorials = true;
        options.saveDir = save;
        LevelHarness h(options);
        h.Frames(60);
        EXPECT_EQ(h.engine().scenes().GetActiveScene().buildIndex(), launch.sceneAfter);
        if (launch.completeFirstLevels) {
            auto tutorial = h.installer->tutorialManager()->GetTutorial<FirstStartTutorial>();
            ASSERT_TRUE(tutorial);
            tutorial->Complete();  // what the seventh level's win does
        }
    }
    std::filesystem::remove_all(save);
}

}  // namespace
