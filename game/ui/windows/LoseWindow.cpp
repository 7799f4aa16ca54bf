/*
 * Runs the lose screen on top of the shared result window. Show resets the state and wires the
 * buttons, ShowReward fills the rows, and the restart and close buttons leave through Hide.
 * IsRestart is the answer left for the caller, so it is set before the hide is asked for. A
 * successful ad removes the buttons, doubles the rows and hides the window later.
 */
#include "game/ui/windows/LoseWindow.h"

#include "engine/log/Log.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/RewardView.h"

float LoseWindow::Show() {
    ResetForShow();
    IsRestart = false;
    const engine::Ref<LoseWindow> self(this);
    if (BasicButton* restart = _restartBtn.get()) {
        // The window can be shown again, and without this a click would run the handler once for
        // each Show.
        if (_restartClick) _restartClick->Dispose();
        _restartClick = restart->onClick().Add([self] {
            if (!self) return;
            self->IsRestart = true;
            self->Hide();
        });
    }
    if (BasicButton* reward = _rewardBtn.get()) {
        if (_rewardClick) _rewardClick->Dispose();
        _rewardClick = reward->onClick().Add([self] {
            if (self) self->OnRewardAdClick();
        });
    }
    FadeIn();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLevelLoseSound();
    return BaseWindow::Show();
}

void LoseWindow::ShowReward(std::span<const ItemCount> rewards) {
    // Integer division: 1000 gives a row of 250, 7 gives 1, and 3 still gives a row, showing 0.
    for (const ItemCount& reward : rewards)
        if (reward.Id == ItemIds::SoftCurrency) AddRow(ItemCount(reward.Id, reward.Count / 4));
    ArrangeRows();
}

// The value is the new total, not an increment: a row at 250 given 300 ends at 300.
void LoseWindow::AddBonus(int value) {
    for (const auto& row : _rewardsView)
        if (RewardView* r = row.get(); r && r->GetItemIds() == ItemIds::SoftCurrency) r->AddBonusValue(value);
}

void LoseWindow::OnRestartClick() {
    IsRestart = true;
    Hide();
}

void LoseWindow::OnRewardAdClick() {
    // Done before the ad is requested, so a second tap cannot request another.
    if (BasicButton* reward = _rewardBtn.get()) reward->Touchable(false);
    if (!_adsManager) {
        engine::Log::Warning("LoseWindow: no ads manager for the double reward");
        return;
    }
    const engine::Ref<LoseWindow> self(this);
    // A failed ad grants nothing and leaves the button untouchable until the next show.
    _adsManager->ShowRewarded(AdPlacements::kLoseDoubleReward, [self](bool success) {
        LoseWindow* w = self.get();
        if (!w || !success) return;
        if (w->_events.showAd) w->_events.showAd->Notify();
        if (BasicButton* reward = w->_rewardBtn.get()) reward->SetVisible(false);
        if (BasicButton* close = w->CloseBtn().get()) close->SetVisible(false);
        if (BasicButton* restart = w->_restartBtn.get()) restart->SetVisible(false);
        w->SetTextRewardShown(true);
        w->DoubleRows();
        // At level 6 the ad replays the level; at level 7 IsRestart stays as it was.
        if (w->CompanyLevel() <= kLastRestartLevel) w->IsRestart = true;
        w->HideLater();
    });
}

void LoseWindow::Hide() {
    // When WillHide answers false, the rows stay and no interstitial is requested.
    if (!WillHide()) return BaseWindow::Hide();
    if (_restartClick) _restartClick->Dispose();
    _restartClick.reset();
    if (_rewardClick) _rewardClick->Dispose();
    _rewardClick.reset();
    DestroyRows();
    RequestInterstitial(AdPlacements::kLoseLevelInter);
    BaseWindow::Hide();
}
