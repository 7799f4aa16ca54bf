// The terminal's lines of a run: the scene, the level and its grade, every wave and waypoint as it
// is cleared, the result with its reward and time, and a level that could not load; read from a
// real level played through the harness.
#include "game/autoplay/RunReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/scenes/LoadSceneController.h"
#include "game/level/LevelManager.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using level_play::LevelPlayTest;
using level_play::ScratchData;

// Every frame of the harness goes past the report.
struct Reported {
    explicit Reported(LevelHarness& h) : report(h.engine(), [this](const std::string& line) { lines.push_back(line); }) {}
    bool Until(LevelHarness& h, const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h.Frames(1);
            report.Frame();
        }
        return done();
    }
    // The lines without the player's health, which the fight decides.
    std::vector<std::string> Plain() const {
        static const std::regex health(", health [0-9]+/[0-9]+");
        std::vector<std::string> out;
        for (const auto& line : lines) out.push_back(std::regex_replace(line, health, ""));
        return out;
    }
    std::vector<std::string> lines;
    RunReport report;
};

// The lines a clean win of the level file gives, from the grade line to the result's prefix.
std::vector<std::string> ExpectedProgress(const nlohmann::json& level, int n) {
    std::vector<std::string> out;
    const auto& waypoints = level["waypoints"];
    const std::size_t count = waypoints.size();
    for (std::size_t k = 0; k < count; ++k) {
        const bool fought = !waypoints[k]["noEnemy"].get<bool>();
        if (fought)
            for (std::size_t w = 0; w < waypoints[k]["waves"].size(); ++w)
                out.push_back(fmt::format("level {}: wave {} of waypoint {} cleared", n, w + 1, k + 1));
        out.push_back(fmt::format("level {}: waypoint {} of {} {}", n, k + 1, count, fought ? "cleared" : "passed"));
    }
    return out;
}

class RunReportTest : public LevelPlayTest {};

TEST_F(RunReportTest, ALevelWonByTheAutoplayerReadsAsItWasPlayed) {
    Reported r(h);
    AutoPlayer& player = AutoPlayer::Create({});
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    r.report.Frame();
    ASSERT_TRUE(r.Until(h, [&] { return player.report().wins > 0; }, 60 * 180));

    const auto lines = r.Plain();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "scene 2: Gameplay");
    EXPECT_EQ(lines[1].rfind("level 1, grade ", 0), 0u) << lines[1];
    std::ifstream file(LevelHarness::ShippedDataDir() / "levels" / "level1.json");
    const auto progress = ExpectedProgress(nlohmann::json::parse(file), 1);
    ASSERT_EQ(lines.size(), 2 + progress.size() + 1) << ::testing::PrintToString(r.lines);
    for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(lines[2 + i], progress[i]);

    // The result: the reward the save got, and the level's own time.
    const auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    const std::string expectedResult =
        fmt::format("level 1 won in {:.1f} s: reward 120 soft", finish[0]["time"].get<double>());
    const std::string& result = lines.back();
    // Read at the end of the frame the result came in: at most that frame later than the event's.
    EXPECT_EQ(result.substr(0, 15), expectedResult.substr(0, 15)) << result;
    EXPECT_NE(result.find(": reward 120 soft"), std::string::npos) << result;
    EXPECT_NE(r.lines.back().find(", health "), std::string::npos) << r.lines.back();
    EXPECT_EQ(r.report.summary().played, 1);
    EXPECT_EQ(r.report.summary().won, 1);
    EXPECT_EQ(r.report.summary().lost, 0);
    EXPECT_EQ(r.report.summary().failedToStart, 0);
}

TEST_F(RunReportTest, ALossGivesAQuarterAndTheRestartBeginsTheLevelAgain) {
    Reported r(h);
    ASSERT_TRUE(StartLevel(1));
    LevelManager& m = *h.Manager();
    ASSERT_TRUE(h.StepUntil([&] { return AtCurrentWaypoint(m); }, 60 * 30));
    r.report.Frame();
    ASSERT_TRUE(DieAndWaitForTheLoseWindow(m));
    r.report.Frame();
    PressLoseWindow(true);
    ASSERT_TRUE(r.Until(h, [&] { return !m.resultReached(); }, 120));
    r.Until(h, [] { return false; }, 5);

    const auto lines = r.Plain();
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(r.lines);
    EXPECT_EQ(lines[1].rfind("level 1, grade ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("level 1 lost in ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(": reward 30 soft"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], lines[1]) << "the restart";
    EXPECT_EQ(r.report.summary().played, 1);
    EXPECT_EQ(r.report.summary().lost, 1);
    EXPECT_EQ(r.report.summary().attempts, 2);
}

// The data folder is made before the harness boots on it.
struct ScratchHolder {
    ScratchData data;
};

class RunReportFileTest : protected ScratchHolder, public LevelPlayTest {
protected:
    RunReportFileTest() : LevelPlayTest(ScratchHolder::data) {}
};

TEST_F(RunReportFileTest, ALevelWhoseFileIsMissingCouldNotStart) {
    data.RemoveLevel(2);
    Reported r(h);
    r.report.Frame();
    h.events.companyLevel->SetValue(2);
    h.sceneLoader->LoadGameplay(true);
    ASSERT_TRUE(r.Until(h, [&] { return r.report.summary().failedToStart > 0; }, 60 * 10))
        << ::testing::PrintToString(r.lines);
    EXPECT_EQ(r.lines.back(), "level 2 could not start");
    EXPECT_EQ(r.report.summary().played, 0);
    EXPECT_EQ(r.report.summary().lastLevel, 2);
}

}  // namespace
