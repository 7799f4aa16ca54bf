// One process plays the first campaign levels back to back with the autoplayer, through the menu
// between them, as a long session would. Each return to the menu must leave the game as the menu
// found it: no error logged, every object of the level's scene freed (the engine's live-object
// count back to its menu value), and from the third level on no more heap in use than after the
// third (the first two fill the caches that live for the run). The figures are printed per level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/gameplay/UnitView.h"
#include "game/level/LevelManager.h"
#include "game/scenes/LoadSceneController.h"
#include "tests/game/autoplay/CampaignEquip.h"
#include "tests/game/autoplay/CampaignLoadouts.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/LevelHarness.h"

namespace {

constexpr int kLevels = 10;
// Heap the run may still gain between the third level's return and a later one. What grows and
// stays, by design, is small: the autoplayer's record of its choices (some 100 a level, kept to its
// last 2048, its storage doubling on the way) and the SDK stand-ins' call records, which keep every
// call in memory as well as in their files (a few lines a level). Replaying one level ten times
// grows 8 to 13 KB a level. From the third level to the tenth: about 110 KB in the default build,
// about 390 KB under the sanitizers (their counter moves in larger steps; not yet pinned down
// further). A level scene in play holds some 1.1 MB and 900 objects, so a scene that stayed behind,
// or a tenth of one per level, overruns the slack.
constexpr long long kHeapSlackBytes = 512 * 1024;

struct MenuVisit {
    int afterLevel = 0;  // 0: before the first level
    std::size_t liveObjects = 0;
    std::size_t menuSceneObjects = 0;
    long long heapBytes = 0;
    double gameSeconds = 0.0;
};

class SoakTest : public ::testing::Test {
protected:
    MenuVisit AtMenu(int afterLevel) {
        engine::Engine& e = h.engine();
        // A save still on its way to the disk holds its text; it is not the run's to keep.
        e.prefs().WaitForWrites();
        return {afterLevel, e.liveGameObjects(), e.scenes().GetActiveScene().objectCount(),
                static_cast<long long>(HeapInUse()), e.time().time()};
    }
    bool InMenu() {
        return h.Manager() == nullptr &&
               h.engine().scenes().GetActiveScene().buildIndex() == LoadSceneController::MetaSceneId &&
               !h.engine().scenes().isLoading();
    }

    LevelHarness h;
};

TEST_F(SoakTest, TenCampaignLevelsInARowLeaveNothingBehind) {
    AutoPlayer::Options options;
    options.restartOnLoss = false;
    AutoPlayer& player = AutoPlayer::Create(options);
    h.Frames(2);
    ASSERT_TRUE(InMenu());

    // The capture keeps every line of the run, which is the test's memory, not the game's: its errors
    // are taken at each return to the menu and it is emptied before the heap is read.
    std::vector<std::string> errors;
    auto takeErrors = [&](int level) {
        for (const std::string& line : h.log().Texts(engine::LogLevel::Error))
            errors.push_back("level " + std::to_string(level) + ": " + line);
        h.log().Clear();
    };
    takeErrors(0);
    std::vector<MenuVisit> visits{AtMenu(0)};
    for (int level = 1; level <= kLevels; ++level) {
        const CampaignLoadout& loadout = kCampaignLoadouts[level - 1];
        ASSERT_NO_FATAL_FAILURE(EquipLoadout(*h.userData, loadout));
        const int results = player.report().wins + player.report().losses;
        ASSERT_TRUE(h.LoadCampaignLevel(level)) << "level " << level;
        const int cap = static_cast<int>((loadout.expectedSeconds * 1.3 + 30.0) / LevelHarness::kFrame);
        ASSERT_TRUE(h.StepUntil([&] { return player.report().wins + player.report().losses > results; }, cap))
            << "level " << level << ": no result; phase " << AutoPlayer::PhaseName(player.report().phase);
        ASSERT_EQ(player.report().losses, 0) << "level " << level << " lost";
        // The autoplayer closes the win window; the level goes back to the menu.
        ASSERT_TRUE(h.StepUntil([&] { return InMenu(); }, 60 * 15)) << "level " << level << " did not return";
        // Disposed objects are released at the end of the frame after the switch.
        h.Frames(2);
        takeErrors(level);
        visits.push_back(AtMenu(level));
        EXPECT_EQ(h.events.companyLevel->Value(), level + 1);
    }

    std::printf("soak: heap in use at each return to the menu (%s)\n", HeapCounter());
    for (const MenuVisit& v : visits) {
        const long long delta = v.heapBytes - visits[0].heapBytes;
        std::printf("soak: after level %2d  live objects %5zu  menu scene objects %3zu  heap %10lld B  (%+lld B "
                    "since boot)  game time %7.1f s\n",
                    v.afterLevel, v.liveObjects, v.menuSceneObjects, v.heapBytes, delta, v.gameSeconds);
        RecordProperty("heap_after_level_" + std::to_string(v.afterLevel), std::to_string(v.heapBytes));
        RecordProperty("live_after_level_" + std::to_string(v.afterLevel), std::to_string(v.liveObjects));
    }

    for (const MenuVisit& v : visits)
        EXPECT_EQ(v.liveObjects, visits[0].liveObjects) << "after level " << v.afterLevel << ": objects not freed";
    const MenuVisit& third = visits[3];
    for (std::size_t i = 4; i < visits.size(); ++i)
        EXPECT_LE(visits[i].heapBytes - third.heapBytes, kHeapSlackBytes)
            << "after level " << visits[i].afterLevel << ": the heap grew since the third level";
    for (const std::string& line : errors) ADD_FAILURE() << line;
}

}  // namespace
