#pragma once

// Builders of the win and lose windows and their reward row, laid out on the 1920x1080 reference
// canvas: a dimmed backdrop, the panel that slides (title, the row holder, the reward text and the
// buttons), every reference of the window set.

#include "engine/core/Prefab.h"

namespace engine {
class RectTransform;
}
class LoseWindow;
class WinWindow;

// One reward row ("RewardView"): a background, the item's icon and the amount under it.
engine::Prefab RewardViewPrefab();

WinWindow& BuildWinWindow(engine::RectTransform& parent);
LoseWindow& BuildLoseWindow(engine::RectTransform& parent);
