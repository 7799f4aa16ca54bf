#pragma once
// The interface template: every canvas, window, HUD widget and menu button of the interface root,
// laid out on the 1920x1080 reference canvas (1080x1920 on a phone held upright) as a phone
// shooter's menu and HUD look, with every reference of GUIView set.
//
// Canvases, lowest first: the menu (0), the level HUD (gameplay 1, sniper 1, the shared controls 2,
// the test range's picker 3), the windows (10, so a window and its shade cover the HUD and the
// menu; a tutorial raises its finger to 11 above them) and the loading background (100, over all).
// Every window starts active so that the window manager's Init runs its start step, which hides it.
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}
class GUIView;

namespace gui_view_prefab {

inline constexpr int kMetaSortOrder = 0;
inline constexpr int kGameplaySortOrder = 1;
inline constexpr int kUiSortOrder = 2;
inline constexpr int kTestWeaponSortOrder = 3;
inline constexpr int kWindowsSortOrder = 10;
inline constexpr int kLoadingSortOrder = 100;

// Seconds a window's panel takes to slide in or out.
inline constexpr float kWindowShowTime = 0.3f;

}  // namespace gui_view_prefab

engine::Prefab GUIViewPrefab();

// Instantiates the template under `parent` (the bootstrap object) and hands back its root.
GUIView& BuildGUIView(engine::Transform* parent = nullptr);
