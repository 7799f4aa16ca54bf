#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerPm.h"
#include "game/units/PointBarController.h"
#include "game/userdata/UserData.h"
#include "game/weapon/WeaponEnums.h"
#include "tests/game/autoplay/CampaignEquip.h"
#include "tests/game/autoplay/CampaignLoadouts.h"
#include "tests/support/LevelHarness.h"

namespace {

// Every campaign level played by the autoplayer with the weapon a player who saved every reward
// can afford by then: the level is won, once, and the campaign moves on. Each level prints one
// line of the campaign's table (level, waypoints, waves, enemies, clear time, health left).
class CampaignAutoplayTest : public ::testing::TestWithParam<CampaignLoadout> {};

// Longer than any reload or kill camera.
constexpr double kStuckSeconds = 5.0;

struct LevelSize {
    int waypoints = 0;
    int waves = 0;  // of the fighting waypoints
    int enemies = 0;
};

// Read from the file the level selection loads the campaign level from.
LevelSize SizeOf(int level) {
    std::ifstream in(LevelHarness::ShippedDataDir() / "levels" / ("level" + std::to_string(level) + ".json"));
    const auto j = nlohmann::json::parse(in);
    LevelSize size;
    for (const auto& waypoint : j["waypoints"]) {
        ++size.waypoints;
        if (waypoint["noEnemy"].get<bool>()) continue;
        for (const auto& wave : waypoint["waves"]) {
            ++size.waves;
            size.enemies += static_cast<int>(wave["idUnitPresets"].size());
        }
    }
    return size;
}

TEST_P(CampaignAutoplayTest, IsWonWithTheWeaponTheRewardsAfford) {
    const CampaignLoadout& loadout = GetParam();
    LevelHarness::Options harness;
    harness.seed = 1;
    LevelHarness h(harness);
    ASSERT_NO_FATAL_FAILURE(EquipLoadout(*h.userData, loadout));

    AutoPlayer::Options options;
    options.restartOnLoss = false;
    AutoPlayer& player = AutoPlayer::Create(options);
    ASSERT_TRUE(h.LoadCampaignLevel(loadout.level));
    LevelManager& m = *h.Manager();

    // A little above the expected time; a level that runs far over it is a stuck one.
    const int cap = static_cast<int>((loadout.expectedSeconds * 1.3 + 30.0) / LevelHarness::kFrame);
    // The longest stretch of game time the player stood out of cover without a round leaving: the
    // game readies a shot only on an arrival at the stand position with fire held, so a player who
    // re-presses too briefly stands there exposed until the level is lost. A loss says so.
    double stuckSince = -1.0;
    double longestStuck = 0.0;
    int lastShots = 0;
    const bool ended = h.StepUntil(
        [&] {
            const double now = h.engine().time().time();
            const auto pm = m.playerPm();
            const bool out = pm && pm->isStandPosition() && player.report().shotsFired == lastShots;
            lastShots = player.report().shotsFired;
            if (!out) stuckSince = -1.0;
            else if (stuckSince < 0.0) stuckSince = now;
            else longestStuck = std::max(longestStuck, now - stuckSince);
            return player.report().wins + player.report().losses > 0;
        },
        cap);
    const AutoPlayer::Report& report = player.report();
    if (longestStuck >= kStuckSeconds && report.wins == 0)
        FAIL() << "the autoplayer stood out of cover " << longestStuck
               << " s without a round leaving; kills " << report.killsSeen;
    ASSERT_TRUE(ended) << "no result within " << cap << " frames; phase " << AutoPlayer::PhaseName(report.phase)
                       << ", kills " << report.killsSeen;
    ASSERT_EQ(report.losses, 0) << "lost after " << report.killsSeen << " kills";
    EXPECT_EQ(report.wins, 1);

    const auto finish = h.AnalyticsEvents("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0]["result"], "win");
    EXPECT_EQ(finish[0]["level_number"], loadout.level);
    EXPECT_EQ(h.events.companyLevel->Value(), loadout.level + 1);

    const LevelSize size = SizeOf(loadout.level);
    const PointBarController* bar = m.ctx().pointBarController.get();
    const double seconds = finish[0]["time"].get<double>();
    const float health = bar ? bar->CurrentValue() : -1.0f;
    const float maxHealth = bar ? bar->MaxValue() : -1.0f;
    RecordProperty("clear_time", std::to_string(seconds));
    RecordProperty("health", std::to_string(health));
    std::printf("campaign level %2d  waypoints %2d  waves %2d  enemies %3d  clear %6.1f s  health %5.0f/%-5.0f  %s\n",
                loadout.level, size.waypoints, size.waves, size.enemies, seconds, health, maxHealth,
                loadout.weaponName);
}

std::string LevelName(const ::testing::TestParamInfo<CampaignLoadout>& info) {
    return "Level" + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignAutoplayTest, ::testing::ValuesIn(kCampaignLoadouts), LevelName);

}  // namespace

// Case names in ctest's list rather than the bytes of the loadout.
void PrintTo(const CampaignLoadout& loadout, std::ostream* out) {
    *out << "level " << loadout.level << ", " << loadout.weaponName;
}
