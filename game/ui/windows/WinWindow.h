#pragma once

// The window after a won level: the level's rewards, a rewarded ad that doubles them, and an
// interstitial when it hides from the ads preset's minimum campaign level on.
//
// The level manager fills the rows with ShowReward when the level ends and, once the window has
// hidden, goes back to the menu. The window lives on the interface root and is reused: each Show
// resets the buttons, each Hide destroys the rows.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/items/ItemCount.h"
#include "game/ui/windows/BaseWindow.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class AbstractAdsManager;
class AdsSettings;
class RewardView;

// What the two result windows share: the rows, the buttons and the calls they make.
class ResultWindow : public BaseWindow {
public:
    // Seconds of scaled time before the panel fades in, and of the fade.
    static constexpr float kFadeDelay = 2.5f;
    static constexpr float kFadeSeconds = 0.25f;
    // Seconds of scaled time between a granted ad reward and the hide.
    static constexpr float kHideAfterReward = 2.5f;

    // Layout data, set by the builder.
    std::vector<engine::Ref<RewardView>> _rewardsView;   // the rows now shown
    engine::Ref<engine::RectTransform> _rewardsHolder;   // the rows are made under it
    engine::Prefab _rewardViewTemplate;                   // one row
    engine::Ref<BasicButton> _rewardBtn;                  // the double-reward ad button
    engine::Ref<engine::Text> _textReward;                // shown once the ad reward is granted
    engine::Ref<engine::CanvasGroup> _canvasGroup;        // faded in on show

    // Supplied by the container.
    std::shared_ptr<AbstractAdsManager> _adsManager;
    std::shared_ptr<const AdsSettings> _adsSettings;

    // Horizontal distance between the centres of neighbouring rows.
    float _rowSpacing = 260.0f;

    void Inject(engine::di::Container& container) override;

protected:
    // The gameplay-stop notice, the buttons' resting state and the delayed fade.
    void ResetForShow();
    // The panel fades in after kFadeDelay.
    void FadeIn();
    RewardView* AddRow(const ItemCount& itemCount);
    void DestroyRows();
    // Places the rows side by side, centred in the holder.
    void ArrangeRows();
    void DoubleRows();
    // Hides after kHideAfterReward, the timer owned by the window.
    void HideLater();
    // The interstitial, from the preset's minimum campaign level on.
    void RequestInterstitial(const char* context);
    int CompanyLevel() const;
    // Whether a Hide now would start one; an override does its own steps only then.
    bool WillHide() const;
    void SetTextRewardShown(bool shown);

    engine::DisposablePtr _rewardClick;
};

class WinWindow : public ResultWindow {
public:
    float Show() override;
    void Hide() override;

    // One row per reward, in order.
    void ShowReward(std::span<const ItemCount> rewards);
    // Every soft-currency row counts up to `value`, the row's new total.
    void AddBonus(int value);
    void OnRewardAdClick();
};
