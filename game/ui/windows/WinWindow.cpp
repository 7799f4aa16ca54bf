/*
 * Runs the result window from show to hide. Show resets the buttons, subscribes the reward click
 * and starts the fade; ShowReward adds the rows and then places them. A granted ad doubles the
 * rows and starts a timer that calls Hide, the same path the close button takes. Hide clears the
 * rows and asks for the interstitial, but only when a hide would really start. Callbacks that may
 * outlive the window hold a Ref and check it first.
 */
#include "game/ui/windows/WinWindow.h"

#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/presets/AdsSettings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/windows/RewardView.h"

// --- ResultWindow --------------------------------------------------------------------------------

void ResultWindow::Inject(engine::di::Container& container) {
    BaseWindow::Inject(container);
    // Both may come back empty. When only the preset is missing, the manager's own is used through
    // a pointer that shares the manager's ownership, so the manager lives as long as that pointer
    // does.
    _adsManager = container.TryResolve<AbstractAdsManager>();
    _adsSettings = container.TryResolve<AdsSettings>();
    // The ads manager reads the same preset; a container without one of its own falls back to it.
    if (!_adsSettings && _adsManager) _adsSettings = std::shared_ptr<const AdsSettings>(_adsManager, &_adsManager->adsSettings());
}

// Undoes what a granted reward left behind on the reused window: both buttons hidden and the
// reward text shown.
void ResultWindow::ResetForShow() {
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->GameplayStop();
    if (BasicButton* reward = _rewardBtn.get()) {
        reward->Touchable(true);
        reward->SetVisible(true);
    }
    if (BasicButton* close = CloseBtn().get()) close->SetVisible(true);
    SetTextRewardShown(false);
}

void ResultWindow::SetTextRewardShown(bool shown) {
    if (engine::Text* text = _textReward.get()) text->gameObject().SetActive(shown);
}

// Makes one row and returns it, or null when the holder or the template is missing. The position
// is not set here, because it depends on the final number of rows.
RewardView* ResultWindow::AddRow(const ItemCount& itemCount) {
    engine::RectTransform* holder = _rewardsHolder.get();
    if (!holder || !_rewardViewTemplate.build) return nullptr;
    engine::GameObject& made = engine::Instantiate(_rewardViewTemplate, &holder->transform());
    RewardView* row = made.GetComponent<RewardView>();
    if (!row) {
        engine::Log::Error("The reward row template has no RewardView");
        // The instance is already under the holder, so it is removed instead of staying there as
        // an untracked child.
        engine::Destroy(made);
        return nullptr;
    }
    row->SetItem(itemCount);
    row->SetItemIds(itemCount.Id);
    _rewardsView.emplace_back(row);
    return row;
}

void ResultWindow::ArrangeRows() {
    const std::size_t n = _rewardsView.size();
    for (std::size_t i = 0; i < n; ++i) {
        RewardView* row = _rewardsView[i].get();
        auto* rect = row ? row->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        // Centres the group on 0. With a spacing of 260, two rows land at -130 and 130, three at
        // -260, 0 and 260. The unsigned n - 1 is evaluated only inside the loop, where n is at
        // least 1.
        const float offset = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * _rowSpacing;
        rect->SetAnchoredPosition({offset, 0.0f});
    }
}

void ResultWindow::DestroyRows() {
    // Clears every child of the holder, not just the tracked rows, and walks a separate vector
    // instead of the live child list.
    if (engine::RectTransform* holder = _rewardsHolder.get())
        for (engine::Transform* child : holder->transform().children().ToVector()) engine::Destroy(&child->gameObject());
    _rewardsView.clear();
}

void ResultWindow::DoubleRows() {
    for (const auto& row : _rewardsView)
        if (RewardView* r = row.get()) r->DoubleCurrencyValue();
}

void ResultWindow::HideLater() {
    const engine::Ref<ResultWindow> self(this);
    // Hide is virtual, so the derived window's steps run too. If a hide is already under way by
    // then, WillHide keeps them from running twice.
    AddDispose(gameObject().engine().scheduler().Timer(kHideAfterReward).Subscribe([self](const int64_t&) {
        if (self) self->Hide();
    }));
}

bool ResultWindow::WillHide() const { return IsShown() && !HideRunning() && gameObject().activeInHierarchy(); }

// Without the event the level counts as 0.
int ResultWindow::CompanyLevel() const { return _events.companyLevel ? _events.companyLevel->Value() : 0; }

void ResultWindow::RequestInterstitial(const char* context) {
    // Without a preset, the default of AdsSettings applies. The minimum itself is included: with a
    // minimum of 3, level 2 returns and level 3 goes on.
    const int minLevel = _adsSettings ? _adsSettings->minLevelToShowInter : AdsSettings{}.minLevelToShowInter;
    if (CompanyLevel() < minLevel) return;
    engine::Log::Info("show inter");
    if (_adsManager) _adsManager->ShowInterstitial(context);
}

void ResultWindow::FadeIn() {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    // The group is made transparent at once, so the panel is invisible during the delay and fully
    // visible 2.75 scaled seconds after the show.
    group->alpha = 0.0f;
    // On scaled time, like the hide after a reward.
    engine::DOFade(*group, 1.0f, kFadeSeconds)->SetDelay(kFadeDelay)->SetLink(gameObject());
}

// --- WinWindow -----------------------------------------------------------------------------------

float WinWindow::Show() {
    ResetForShow();
    if (BasicButton* reward = _rewardBtn.get()) {
        // Dropping the earlier subscription keeps one handler when Show runs again without a Hide
        // between; two would request two ads per click.
        if (_rewardClick) _rewardClick->Dispose();
        const engine::Ref<WinWindow> self(this);
        _rewardClick = reward->onClick().Add([self] {
            if (self) self->OnRewardAdClick();
        });
    }
    FadeIn();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLevelCompleteSound();
    return BaseWindow::Show();
}

void WinWindow::ShowReward(std::span<const ItemCount> rewards) {
    // Rows are appended, so a second call before a hide extends the set, and ArrangeRows recentres
    // all of them.
    for (const ItemCount& reward : rewards) AddRow(reward);
    ArrangeRows();
}

void WinWindow::AddBonus(int value) {
    for (const auto& row : _rewardsView)
        if (RewardView* r = row.get(); r && r->GetItemIds() == ItemIds::SoftCurrency) r->AddBonusValue(value);
}

void WinWindow::OnRewardAdClick() {
    // Blocked before the request, so a second tap cannot ask for another ad while this one is
    // pending.
    if (BasicButton* reward = _rewardBtn.get()) reward->Touchable(false);
    if (!_adsManager) {
        engine::Log::Warning("WinWindow: no ads manager for the double reward");
        return;
    }
    const engine::Ref<WinWindow> self(this);
    _adsManager->ShowRewarded(AdPlacements::kWinDoubleReward, [self](bool success) {
        WinWindow* w = self.get();
        if (!w) return;
        if (success) {
            if (w->_events.showAd) w->_events.showAd->Notify();
            if (BasicButton* reward = w->_rewardBtn.get()) reward->SetVisible(false);
            // With the close button gone too, the player sees the doubled rows until the timer
            // hides the window.
            if (BasicButton* close = w->CloseBtn().get()) close->SetVisible(false);
            w->SetTextRewardShown(true);
            w->DoubleRows();
            w->HideLater();
        }
        // Reached on success and on failure. After a failure the button is still visible and can
        // be tried again.
        if (BasicButton* reward = w->_rewardBtn.get()) reward->Touchable(true);
    });
}

void WinWindow::Hide() {
    // One hide at a time: the close button and the hide after a reward must not both request an
    // interstitial.
    if (!WillHide()) return BaseWindow::Hide();
    // These steps come before the base call, since WillHide is false once a hide is running.
    if (_rewardClick) _rewardClick->Dispose();
    _rewardClick.reset();
    DestroyRows();
    RequestInterstitial(AdPlacements::kInterstitialWin);
    BaseWindow::Hide();
}
