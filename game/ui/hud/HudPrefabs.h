#pragma once
// Builders of the level HUD's widgets, laid out on the 1920x1080 reference canvas as a phone
// shooter has them: health top-left, ammunition top-right, the boss bar top-centre, the crosshair in
// the middle, the zoom slider on the right edge, the next-step button low in the centre. Each makes
// its objects under `parent` with every reference set and hands back the widget; the interface
// root's builder places them on the gameplay canvases.
#include "engine/ui/RectTransform.h"

namespace engine {
class CanvasGroup;
}
class AmmoController;
class AmmoUI;
class BossHealthBar;
class ChangeAI;
class CrosshairTransition;
class DebugInfo;
class NextStepButton;
class PointBarController;
class ScopeSlider;
class TestDropDownView;

namespace hud_prefabs {

// Localised caption of the next-step button.
inline constexpr const char* kNextStepKey = "next_step";
// The zoom range of the sniper slider.
inline constexpr int kMinZoom = 2;
inline constexpr int kMaxZoom = 8;

}  // namespace hud_prefabs

// "AmmoCounter": "12 / 30" in the top-right corner.
AmmoController& BuildAmmoCounter(engine::RectTransform& parent);
// "SniperAmmoCounter": the sniper's "4/5" in the top-right corner.
AmmoUI& BuildSniperAmmoCounter(engine::RectTransform& parent);
// "PlayerHealthBar": a filled bar and "37/100" in the top-left corner.
PointBarController& BuildPlayerHealthBar(engine::RectTransform& parent);
// "BossHealthBar": a wide slider across the top centre; it takes no touches.
BossHealthBar& BuildBossHealthBar(engine::RectTransform& parent);
// "DamageOverlay": a red full-screen group at alpha 0 that lets every touch through.
engine::CanvasGroup& BuildDamageOverlay(engine::RectTransform& parent);
// "NextStepButton": the localised "Next" button low in the centre.
NextStepButton& BuildNextStepButton(engine::RectTransform& parent);
// "ScopeSlider": an upright zoom slider on the right edge with its "2x" label above.
ScopeSlider& BuildScopeSlider(engine::RectTransform& parent);
// "CrosshairTransition" with its "Crosshair" image in the middle of the screen, hidden until Init
// says otherwise; the level sets the camera and the target point.
CrosshairTransition& BuildCrosshair(engine::RectTransform& parent);
// "DebugInfo": the developer's panel on the left, hidden.
DebugInfo& BuildDebugPanel(engine::RectTransform& parent);
// "ChangeAI": the developer's intelligence switch under the debug panel.
ChangeAI& BuildChangeAIButton(engine::RectTransform& parent);
// "TestDropDown": the test range's weapon picker with its stat lines, under the health bar.
TestDropDownView& BuildTestDropDown(engine::RectTransform& parent);
