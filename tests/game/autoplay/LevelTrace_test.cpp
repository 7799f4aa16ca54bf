// Level 1 as a player meets it, with nobody but the autoplayer at the controls: every enemy is
// killed by real rays of the shooting stack, and the level's observable steps come in the order a
// player's trace of the level gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyPresetSO.h"
#include "game/ui/GUIManager.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/level/LevelPlay.h"

namespace {

using level_play::LevelPlayTest;

TEST_F(LevelPlayTest, TheAutoplayerPlaysLevelOneAlongThePlayersTrace) {
    AutoPlayer& player = AutoPlayer::Create({});
    const int softBefore = h.events.softCurrency->Value();
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    LevelManager& m = *h.Manager();
    Record(m);

    std::vector<int> savedAtShowWin;
    auto winSub = h.events.showWin->SubscribeWithSkip([&] { savedAtShowWin.push_back(SavedSoftCurrency()); });
    ASSERT_TRUE(h.StepUntil([&] { return m.resultReached(); }, 60 * 180))
        << "phase " << AutoPlayer::PhaseName(player.report().phase) << ", kills " << player.report().killsSeen;
    winSub->Dispose();

    // One start, sent once the start window was closed by a click.
    ASSERT_EQ(h.AnalyticsEvents("level_start").size(), 1u);
    EXPECT_EQ(h.AnalyticsEvents("level_start")[0]["level_number"], 1);
    // Waypoint 0 attacks first: its enemies were triggered a second after the arrival.
    ASSERT_FALSE(arrivals.empty());
    ASSERT_FALSE(triggers.empty());
    EXPECT_NEAR(triggers[0] - arrivals[0], 1.0, 0.05);
    // Every enemy went down to the player's own shots.
    EXPECT_EQ(player.report().losses, 0);
    EXPECT_GE(player.report().shotsFired, player.report().killsSeen);
    EXPECT_GT(player.report().killsSeen, 0);
    // The reward was saved before the win window was asked for, and exactly one win came of it.
    ASSERT_EQ(savedAtShowWin.size(), 1u);
    EXPECT_EQ(savedAtShowWin[0], softBefore + 120);
    const auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["level_number"], 1);
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_EQ(h.events.companyLevel->Value(), 2);

    // The autoplayer closes the win window, and the level goes back to the menu.
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager() == nullptr; }, 60 * 10));
    EXPECT_EQ(player.report().wins, 1);
    EXPECT_EQ(h.AnalyticsEvents("level_finish").size(), 1u);
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// The grade a level is played at, from the weapon's power against the level's recommended one,
// chosen when the level file has loaded.
struct GradeCase {
    int delta;    // weapon power (rounded up) minus the level's recommended power
    int counter;  // wins left on the countdown after buying a weapon
    DifficultyType grade;
};

std::string GradeName(const ::testing::TestParamInfo<GradeCase>& info) {
    const GradeCase& c = info.param;
    return (c.delta < 0 ? "Minus" + std::to_string(-c.delta) : std::to_string(c.delta)) + "_Counter" +
           std::to_string(c.counter);
}

class LevelGradeTest : public LevelPlayTest, public ::testing::WithParamInterface<GradeCase> {
protected:
    // Loads level 1 with no fixed grade and the given recommended power; the manager once the level
    // waits behind its start window.
    LevelManager* LoadAtPower(int power, int counter) {
        auto& entry = h.presets.companyLevelCollection->levels.at(0);
        entry.difficultyType = DifficultyType::None;
        entry.power = power;
        h.events.counterAfterBuyWeapon->SetValue(counter);
        if (!h.LoadCampaignLevel(1)) return nullptr;
        LevelManager* m = h.Manager();
        return h.StepUntil([&] { return m->waitingForStartWindow(); }, 120) ? m : nullptr;
    }
};

TEST_P(LevelGradeTest, FollowsThePowerGap) {
    const GradeCase& c = GetParam();
    // Against a recommended power of 0 the level starts with the weapon's own power as the gap;
    // the same manager then chooses again against the power that gives the case's gap.
    LevelManager* m = LoadAtPower(0, c.counter);
    ASSERT_TRUE(m);
    const int weaponPower = m->deltaPower();
    ASSERT_GT(weaponPower, 0);
    ASSERT_TRUE(m->difficulty()) << "chosen by the level's start";
    h.presets.companyLevelCollection->levels.at(0).power = weaponPower - c.delta;
    m->ChooseDifficulty();
    EXPECT_EQ(m->deltaPower(), c.delta);
    EXPECT_EQ(h.events.deltaPower->Value(), c.delta) << "published to the shared value";
    ASSERT_TRUE(m->difficulty());
    EXPECT_EQ(m->difficulty()->difficultyType, c.grade);
}

INSTANTIATE_TEST_SUITE_P(Deltas, LevelGradeTest,
                         ::testing::Values(GradeCase{-40, 0, DifficultyType::VeryHard},
                                           GradeCase{-39, 0, DifficultyType::Hard},
                                           GradeCase{0, 0, DifficultyType::Hard},
                                           GradeCase{1, 0, DifficultyType::Medium},
                                           GradeCase{800, 3, DifficultyType::Medium},
                                           GradeCase{801, 0, DifficultyType::Medium},
                                           GradeCase{801, 2, DifficultyType::EasyPlus},
                                           GradeCase{801, 3, DifficultyType::Easy}),
                         GradeName);

}  // namespace
