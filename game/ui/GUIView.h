/*
 * Keeps references only and has no behaviour of its own. BuildInto in GUIViewPrefab.cpp adds the
 * component to the root first, and the Build functions there set the fields while they create the
 * objects. Readers then take a button, canvas or widget from here instead of searching the object
 * tree. Each reference starts empty and is of use only after the build has reached the part that
 * sets it.
 */
#pragma once
// The interface root: one component on the interface template, made once for the whole run. It
// holds the windows, canvases, HUD widgets and menu controls that the window manager, the level
// installers and the level managers look up. GUIViewPrefab builds and fills it.
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Slider;
class Transform;
}  // namespace engine

class AmmoUI;
class BaseWindow;
class BasicButton;
class BossHealthBar;
class ButtonTrigger;
class CurrencyPlateView;
class DebugInfo;
class FarmPlateView;
class LoadingAnimation;
class MissionPlateView;
class RevengePlateView;
class TestDropDownView;
class ToolPlateView;
class TutorProgressView;

class GUIView : public BaseMonobehaviour {
public:
    // In creation order, so the TutorBlockWindow comes last. The elements are held as BaseWindow,
    // so finding a particular window means testing each element's type.
    std::vector<engine::Ref<BaseWindow>> windows;
    engine::Ref<engine::CanvasGroup> background;  // the loading background
    engine::Ref<LoadingAnimation> loadingAnim;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Button> scopeButton;
    engine::Ref<engine::Slider> scopeSlider;
    engine::Ref<ButtonTrigger> mobileGrenadeButton;
    engine::Ref<ButtonTrigger> pcGrenadeButton;
    engine::Ref<ButtonTrigger> medKitBtn;
    engine::Ref<engine::Button> fireButton;
    engine::Ref<engine::Button> reloadButton;
    engine::Ref<engine::Button> sniperFireButton;
    engine::Ref<BasicButton> pauseButton;
    // The scope and the sniper crosshair are made switched off; whoever shows them has to activate
    // them.
    engine::Ref<engine::GameObject> scope;
    engine::Ref<engine::GameObject> sniperCrosshair;
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<engine::CanvasGroup> damageIndicator;
    // Held as objects so that a whole canvas can be switched with SetActive. Of these five, only
    // metaCanvas is on after the build.
    engine::Ref<engine::GameObject> gameplayCanvas;
    engine::Ref<engine::GameObject> sniperGameplayCanvas;
    engine::Ref<engine::GameObject> uiCanvas;
    engine::Ref<engine::GameObject> testWeaponSelectionCanvas;
    engine::Ref<engine::GameObject> metaCanvas;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<BossHealthBar> bossHealth;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<TutorProgressView> tutorProgressView;
    engine::Ref<DebugInfo> debugInfo;
    // The sniper canvas's counter; the one on the gameplay canvas has no field here.
    engine::Ref<AmmoUI> ammoUI;
    engine::Ref<BasicButton> shootOutBtn;
    engine::Ref<BasicButton> companyBtn;
    engine::Ref<BasicButton> toolBtn;
    engine::Ref<BasicButton> revengeBtn;
    engine::Ref<BasicButton> farmBtn;
    engine::Ref<BasicButton> bossBtn;
    engine::Ref<BasicButton> sniperBtn;
    engine::Ref<BasicButton> testWeaponSceneBtn;
    engine::Ref<BasicButton> openUpgradeWindow;
    engine::Ref<BasicButton> settingBtn;
    engine::Ref<engine::Slider> companyProgressBar;
    engine::Ref<engine::Camera> renderTextureCamera;
    engine::Ref<engine::Transform> shop3dObjectHolder;
    engine::Ref<MissionPlateView> missionPlateView;
    engine::Ref<ToolPlateView> toolPlateView;
    engine::Ref<RevengePlateView> revengePlateView;
    engine::Ref<FarmPlateView> farmPlateView;
    engine::Ref<CurrencyPlateView> softCurrency;
    engine::Ref<TestDropDownView> testDropDownView;
};
