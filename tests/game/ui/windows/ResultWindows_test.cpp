/*
 * Covers the win and lose windows from the moment they open until their rows are gone: reward
 * rows, the delayed fade, the rewarded ad, the replay flag and the interstitial on hiding. A test
 * builds a started window on the shared canvas, shows it, gives it rewards and then steps time.
 * Ads are answered by hand through a fake, so the state between the click and the answer can be
 * looked at. Show comes before ShowReward throughout, and hiding destroys the rows, so rewards are
 * given anew after each Show.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/ResultWindowPrefabs.h"
#include "game/ui/windows/RewardView.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/game/ui/windows/WindowsFixture.h"

namespace {

using windows_test::WindowsTest;

// Long enough for the slide in, the fade and any row count to be over.
constexpr double kSettle = ResultWindow::kFadeDelay + ResultWindow::kFadeSeconds + 1.5;

// Adds helpers that read a window's rows and counts showAd events on top of the shared window
// fixture.
class ResultWindowsTest : public WindowsTest {
protected:
    WinWindow& Win() { return Started(BuildWinWindow(*canvas_)); }
    LoseWindow& Lose() { return Started(BuildLoseWindow(*canvas_)); }

    // Follows the window's own list, so the result gives the order of the rows as well as their
    // texts.
    static std::vector<std::string> Texts(const ResultWindow& w) {
        std::vector<std::string> out;
        for (const auto& row : w._rewardsView) out.push_back(row->_value->text());
        return out;
    }
    // Counts the objects in the scene and not the window's list, which catches a row dropped from
    // the list but left under the holder.
    static std::size_t HolderChildren(const ResultWindow& w) { return w._rewardsHolder->transform().children().ToVector().size(); }
    static bool RewardTextShown(const ResultWindow& w) { return w._textReward->gameObject().activeSelf(); }

    int showAds_ = 0;
    // Declared after showAds_, so the counter exists before the subscription is made and outlives
    // it.
    engine::DisposablePtr showAdHandle_ = events_.showAd->SubscribeWithSkip([this] { ++showAds_; });
};

TEST_F(ResultWindowsTest, AWinShowsARowForEveryItemInOrder) {
    WinWindow& w = Win();
    w.Show();
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 1500}, {ItemIds::HardCurrency, 5}, {ItemIds::Tool, 2}};
    w.ShowReward(rewards);
    // From a thousand on the count is shortened, 1500 to "1.5K"; smaller counts stay plain
    // numbers.
    EXPECT_EQ(Texts(w), (std::vector<std::string>{"1.5K", "5", "2"}));
    ASSERT_EQ(w._rewardsView.size(), 3u);
    EXPECT_EQ(w._rewardsView[0]->GetItemIds(), ItemIds::SoftCurrency);
    EXPECT_EQ(w._rewardsView[2]->GetItemIds(), ItemIds::Tool);
    EXPECT_EQ(HolderChildren(w), 3u);
}

struct QuarterCase {
    const char* name;
    // GoogleTest finds this friend when it prints a parameter, so a failure names the case instead
    // of dumping its bytes.
    friend void PrintTo(const QuarterCase& c, std::ostream* os) { *os << c.name; }
    int soft;
    const char* shown;
};

class LoseQuarter : public ResultWindowsTest, public ::testing::WithParamInterface<QuarterCase> {};

TEST_P(LoseQuarter, ALossShowsAQuarterOfTheSoftCurrencyAndNoOtherItem) {
    LoseWindow& w = Lose();
    w.Show();
    // The hard currency comes first, so a window that simply kept the first item would fail: the
    // choice goes by the item's id.
    const std::vector<ItemCount> rewards{{ItemIds::HardCurrency, 8}, {ItemIds::SoftCurrency, GetParam().soft}};
    w.ShowReward(rewards);
    EXPECT_EQ(Texts(w), std::vector<std::string>{GetParam().shown});
    EXPECT_EQ(w._rewardsView[0]->GetItemIds(), ItemIds::SoftCurrency);
}

// The quarter is rounded down but never below one step of a whole number: 7 / 4 = 1.75 gives 1, 4
// gives 1 and 3 / 4 = 0.75 gives 0. A quarter of zero still gets its row, with the text "0".
INSTANTIATE_TEST_SUITE_P(Rewards, LoseQuarter,
                         ::testing::Values(QuarterCase{"Seven", 7, "1"}, QuarterCase{"Three", 3, "0"},
                                           QuarterCase{"Four", 4, "1"}, QuarterCase{"TwoThousand", 2000, "500"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWindowsTest, ShowStopsTheGameplayAndFadesThePanelInAfterTwoAndAHalfScaledSeconds) {
    WinWindow& w = Win();
    w.Show();
    EXPECT_EQ(PlatformCalls("gameplayStop"), 1u);
    EXPECT_EQ(w._canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(RewardTextShown(w) == false);
    EXPECT_TRUE(w._rewardBtn->Touchable());
    // Paused, the panel slides in (real time) but the fade waits on game time.
    Engine().time().SetTimeScale(0.0f);
    // Longer than the delay itself, so a fade that ran on real time would have begun by now.
    Seconds(3.0);
    EXPECT_EQ(w._canvasGroup->alpha, 0.0f);
    Engine().time().SetTimeScale(1.0f);
    Seconds(ResultWindow::kFadeDelay - 0.2);
    EXPECT_EQ(w._canvasGroup->alpha, 0.0f);
    // Now 0.3 seconds past the delay on game time, by which the short fade must be complete.
    Seconds(0.5);
    EXPECT_EQ(w._canvasGroup->alpha, 1.0f);
}

TEST_F(ResultWindowsTest, TheAdButtonClickedOnScreenAsksForTheWinDoubleReward) {
    WinWindow& w = Win();
    w.Show();
    // The click goes through the screen, so the panel must have slid in and faded in first.
    Seconds(kSettle);
    Click(*w._rewardBtn);
    EXPECT_EQ(ads_->rewarded, std::vector<std::string>{"win_double_reward"});
    EXPECT_FALSE(w._rewardBtn->Touchable()) << "untouchable while the ad is open";
}

TEST_F(ResultWindowsTest, AGrantedWinAdDoublesTheRowsAndHidesTheWindowTwoAndAHalfSecondsLater) {
    WinWindow& w = Win();
    w.Show();
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 1500}};
    w.ShowReward(rewards);
    Seconds(kSettle);
    // Calls the handler directly, as the click itself is covered above. Nothing is granted until
    // the fake ad is answered on the next line.
    w.OnRewardAdClick();
    ads_->Answer(true);
    EXPECT_EQ(showAds_, 1);
    EXPECT_TRUE(RewardTextShown(w));
    EXPECT_FALSE(w._rewardBtn->IsVisible());
    EXPECT_FALSE(w.CloseBtn()->IsVisible());
    EXPECT_TRUE(w._rewardBtn->Touchable()) << "the win window makes its button touchable again";
    Seconds(1.2);
    // The doubled count is shown in full, "3000" and not "3K", because a row that has counted up
    // writes plain digits.
    EXPECT_EQ(Texts(w), std::vector<std::string>{"3000"});
    EXPECT_FALSE(w.HideStarted());
    // 2.7 seconds after the grant in all. At 1.2 the hide had not begun, so the two checks enclose
    // the 2.5 second wait; the extra second below lets the slide out finish.
    Seconds(1.5);
    EXPECT_TRUE(w.HideStarted());
    Seconds(1.0);
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(HolderChildren(w), 0u);
}

struct RefusedCase {
    const char* name;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
    bool win;
    bool touchableAfter;
};

class RefusedAd : public ResultWindowsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAd, GrantsNothing) {
    // The cast gives both branches of the conditional a common type; without it the two unrelated
    // window pointers would not compile.
    ResultWindow* w = GetParam().win ? static_cast<ResultWindow*>(&Win()) : &Lose();
    w->Show();
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 400}};
    // ShowReward and the ad handler are called through the concrete window, because the win and
    // lose windows treat the same 400 differently: 400 against a quarter, 100.
    if (auto* win = dynamic_cast<WinWindow*>(w)) {
        win->ShowReward(rewards);
        win->OnRewardAdClick();
    } else {
        auto* lose = dynamic_cast<LoseWindow*>(w);
        lose->ShowReward(rewards);
        lose->OnRewardAdClick();
    }
    ads_->Answer(false);
    Seconds(kSettle);
    EXPECT_EQ(showAds_, 0);
    EXPECT_FALSE(RewardTextShown(*w));
    EXPECT_EQ(Texts(*w), std::vector<std::string>{GetParam().win ? "400" : "100"});
    // A refusal gives the win window's button back for another try, while the lose window allows
    // one request for each time it is shown.
    EXPECT_EQ(w->_rewardBtn->Touchable(), GetParam().touchableAfter);
    EXPECT_TRUE(w->IsShown());
    EXPECT_FALSE(w->HideStarted());
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedAd,
                         ::testing::Values(RefusedCase{"WinTouchableAgain", true, true},
                                           RefusedCase{"LoseStaysUntouchable", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RestartCase {
    const char* name;
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
    int level;
    bool restart;
};

class LoseAdRestart : public ResultWindowsTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(LoseAdRestart, AGrantedLoseAdReplaysOnlyTheFirstCampaignLevels) {
    events_.companyLevel->SetValue(GetParam().level);
    LoseWindow& w = Lose();
    bool restartWhenHidden = false;
    // Reads the flag at the moment OnHidden is raised, since that is when it must already be right
    // for whoever starts the next level.
    auto hidden = w.OnHidden.Add([&](BaseWindow&) { restartWhenHidden = w.IsRestart; });
    w.Show();
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 40}};
    w.ShowReward(rewards);
    w.OnRewardAdClick();
    ads_->Answer(true);
    EXPECT_EQ(showAds_, 1);
    EXPECT_FALSE(w._restartBtn->IsVisible());
    // Even a granted ad leaves this button untouchable, unlike in the win window.
    EXPECT_FALSE(w._rewardBtn->Touchable());
    Seconds(ResultWindow::kHideAfterReward + 1.0);
    EXPECT_FALSE(w.IsShown());
    EXPECT_EQ(restartWhenHidden, GetParam().restart);
}

// Levels 6 and 7 sit on either side of the limit: a granted ad replays up to and including 6, and
// from 7 on the window just closes.
INSTANTIATE_TEST_SUITE_P(Levels, LoseAdRestart,
                         ::testing::Values(RestartCase{"Level1", 1, true}, RestartCase{"Level6", 6, true},
                                           RestartCase{"Level7", 7, false}, RestartCase{"Level12", 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWindowsTest, TheRestartButtonHidesTheLoseWindowForAReplayAndTheNextShowForgetsIt) {
    LoseWindow& w = Lose();
    w.Show();
    Seconds(kSettle);
    Click(*w._restartBtn);
    EXPECT_TRUE(w.IsRestart);
    Seconds(1.0);
    EXPECT_FALSE(w.IsShown());
    // Show clears the flag, so a replay asked for once does not carry over to the next loss.
    w.Show();
    EXPECT_FALSE(w.IsRestart);
}

// levelWhenHidden is the level at the time of hiding, and an empty requested list means no
// interstitial.
struct InterCase {
    const char* name;
    friend void PrintTo(const InterCase& c, std::ostream* os) { *os << c.name; }
    bool win;
    int levelWhenHidden;
    std::vector<std::string> requested;
};

class InterstitialByLevel : public ResultWindowsTest, public ::testing::WithParamInterface<InterCase> {};

TEST_P(InterstitialByLevel, HidingRequestsTheInterstitialFromTheMinimumLevelOn) {
    adsSettings_->minLevelToShowInter = 2;
    BaseWindow* w = GetParam().win ? static_cast<BaseWindow*>(&Win()) : &Lose();
    w->Show();
    // Set between Show and Hide on purpose: the level that counts is the one at hiding, not the
    // one at showing.
    events_.companyLevel->SetValue(GetParam().levelWhenHidden);
    w->Hide();
    // No frames run after Hide, so the request has to be made inside the call and not when the
    // slide out ends.
    EXPECT_EQ(ads_->interstitials, GetParam().requested);
    EXPECT_EQ(log_.Contains("show inter"), !GetParam().requested.empty());
}

// With the minimum at 2, winning level 1 already qualifies because the level has moved on to 2 by
// the time the window hides. Losing level 1 leaves it at 1, so nothing is requested.
INSTANTIATE_TEST_SUITE_P(
    Levels, InterstitialByLevel,
    ::testing::Values(InterCase{"WinningLevel1", true, 2, {"interstitial_win"}},
                      InterCase{"WinBelowTheMinimum", true, 1, {}},
                      InterCase{"LosingLevel1", false, 1, {}},
                      InterCase{"LosingLevel2", false, 2, {"lose level inter"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWindowsTest, ASecondHideWhileHidingRequestsNoSecondInterstitial) {
    events_.companyLevel->SetValue(5);
    WinWindow& w = Win();
    int hidden = 0;
    auto handle = w.OnHidden.Add([&](BaseWindow&) { ++hidden; });
    w.Show();
    Seconds(0.5);
    // Two calls in the same frame, then a third once the window is gone: one request and one
    // OnHidden must come out of all three.
    w.Hide();
    w.Hide();
    Seconds(1.0);
    w.Hide();  // already hidden
    EXPECT_EQ(ads_->interstitials, std::vector<std::string>{"interstitial_win"});
    EXPECT_EQ(hidden, 1);
}

TEST_F(ResultWindowsTest, HidingDestroysTheRowsSoTheNextLevelStartsEmpty) {
    WinWindow& w = Win();
    w.Show();
    const std::vector<ItemCount> first{{ItemIds::SoftCurrency, 10}, {ItemIds::Tool, 1}};
    w.ShowReward(first);
    w.Hide();
    // The list is emptied inside Hide, before the window has slid out, so no later code can reach
    // a row that is being destroyed.
    EXPECT_TRUE(w._rewardsView.empty());
    Seconds(1.0);
    w.Show();
    const std::vector<ItemCount> second{{ItemIds::SoftCurrency, 20}};
    w.ShowReward(second);
    EXPECT_EQ(Texts(w), std::vector<std::string>{"20"});
    // Two rows before and one now: a leftover from the first level would make this 2 or 3.
    EXPECT_EQ(HolderChildren(w), 1u);
}

TEST_F(ResultWindowsTest, AHeadshotBonusCountsOnlyTheSoftCurrencyRowToItsNewTotal) {
    WinWindow& w = Win();
    w.Show();
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 100}, {ItemIds::HardCurrency, 3}};
    w.ShowReward(rewards);
    // The argument is the new total and not an amount to add: 100 goes to 150, not to 250, and the
    // hard currency keeps its 3.
    w.AddBonus(150);
    Seconds(1.5);
    EXPECT_EQ(Texts(w), (std::vector<std::string>{"150", "3"}));
}

}  // namespace
