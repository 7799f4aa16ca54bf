#pragma once

// The window after a lost level: a quarter of the level's soft currency, a rewarded ad that doubles
// it (and, on the first campaign levels, replays the level), and an interstitial when it hides from
// the ads preset's minimum campaign level on. The level manager reads IsRestart once the window has
// hidden: true replays the level, false goes back to the menu.

#include <span>

#include "engine/core/Ref.h"
#include "game/ui/windows/WinWindow.h"

class LoseWindow : public ResultWindow {
public:
    // A rewarded ad at this campaign level or below replays the level.
    static constexpr int kLastRestartLevel = 6;

    // Layout data, set by the builder.
    engine::Ref<BasicButton> _restartBtn;

    // Read by the level managers when the window has hidden.
    bool IsRestart = false;

    float Show() override;
    void Hide() override;

    // One row per soft-currency reward, showing a quarter of it (rounded toward zero); other items
    // get no row.
    void ShowReward(std::span<const ItemCount> rewards);
    void AddBonus(int value);
    void OnRewardAdClick();
    void OnRestartClick();

private:
    engine::DisposablePtr _restartClick;
};
