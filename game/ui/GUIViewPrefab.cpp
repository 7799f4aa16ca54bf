/*
 * Builds the whole interface in code. BuildGUIView instantiates the prefab that wraps BuildInto
 * and hands back the GUIView on its root. BuildInto adds that view, the cameras and seven
 * canvases, then passes the view and one canvas to each Build function, which creates its part and
 * stores in the view what other code looks up. The helpers at the top turn an anchor, an offset
 * and a size into a rectangle, picture, label, button, plate or window. The level canvases are
 * switched off last, once they are filled.
 */
#include "game/ui/GUIViewPrefab.h"

#include <string>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/shooter/AimController.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/ui/GUIView.h"
#include "game/ui/LoadingAnimation.h"
#include "game/ui/UiLayout.h"
#include "game/ui/ResolutionManager.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonText.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/controls/GrenadeButton.h"
#include "game/ui/hud/AmmoController.h"
#include "game/ui/hud/AmmoUI.h"
#include "game/ui/hud/ChangeAI.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/DebugInfo.h"
#include "game/ui/hud/HudPrefabs.h"
#include "game/ui/hud/NextStepButton.h"
#include "game/ui/hud/ScopeSlider.h"
#include "game/ui/hud/TestDropDownView.h"
#include "game/ui/plates/CurrencyPlateView.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/plates/TutorProgressView.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/windows/LevelSelectionWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/ResultWindowPrefabs.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/SettingsWindowPrefab.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/TutorBlockWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/BossHealthBar.h"
#include "game/units/PointBarController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using namespace gui_view_prefab;

namespace {

// Anchor points of the parent rectangle.
constexpr Vector2 kCentre{0.5f, 0.5f};
// x runs from 0 at the left edge to 1 at the right, y from 0 at the bottom to 1 at the top. An
// element on a top or right anchor therefore needs a negative offset to come inside its parent:
// {-200, -80} from kTopRight is 200 to the left and 80 down.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};

// The interface's colours.
const Color kShade(0.0f, 0.0f, 0.0f, 0.6f);
const Color kPanel(0.13f, 0.15f, 0.19f, 0.96f);
const Color kPlate(0.16f, 0.19f, 0.24f, 0.95f);
const Color kAccent(0.96f, 0.62f, 0.11f, 1.0f);   // the play and campaign buttons
const Color kButton(0.25f, 0.31f, 0.4f, 1.0f);    // the other menu buttons
const Color kHudButton(1.0f, 1.0f, 1.0f, 0.55f);  // see-through HUD buttons
const Color kLoading(0.05f, 0.06f, 0.08f, 1.0f);

// Puts the object on the UI layer but adds no rectangle; callers that need one add a RectTransform
// themselves, as MakeCanvas and BuildAimController do.
GameObject& Node(engine::Transform& parent, std::string_view name) {
    auto& go = GameObject::Create(std::string(name), &parent);
    go.SetLayer(GameLayers::UI);
    return go;
}

// A rectangle of `size` whose centre sits `position` away from the parent's `anchor` point.
RectTransform& Rect(engine::Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size) {
    // The pivot is the centre, so an offset has to allow for half the size. The currency plate,
    // 320 wide at x -200 from the right edge, ends 40 short of that edge.
    return ui_layout::Rect(parent, name, {anchor, kCentre, position, size});
}

RectTransform& Stretch(engine::Transform& parent, std::string_view name) { return ui_layout::Stretch(parent, name); }

// Pass takesPointer as true only for a picture that should stop touches, such as a shade or a
// panel. Display-only pictures pass false so that touches go through to what lies behind them.
Image& Picture(RectTransform& rect, std::string_view sprite, Color color, bool takesPointer) {
    return ui_layout::Picture(rect, sprite, color, takesPointer);
}

// A localised label; labels never take the pointer.
Text& Label(engine::Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
            std::string_view key, float fontSize, engine::TextAlignment alignment = engine::TextAlignment::Center) {
    return ui_layout::Caption(Rect(parent, name, anchor, position, size), std::string(key), fontSize, alignment);
}

ButtonStyle Style(Color color, std::string_view sprite, Vector2 anchor, std::string_view captionKey = {},
                  float fontSize = 40.0f) {
    // Only the fields this file varies are set; the rest keep the defaults of ButtonStyle. The
    // string views are copied, so the style doesn't depend on the caller's text staying alive.
    ButtonStyle style;
    style.color = color;
    style.sprite = std::string(sprite);
    style.anchor = anchor;
    style.captionKey = std::string(captionKey);
    style.fontSize = fontSize;
    return style;
}

// A screen canvas on the reference layout, sorted by `order`.
RectTransform& MakeCanvas(engine::Transform& root, std::string_view name, int order) {
    auto& go = Node(root, name);
    // The rectangle is returned, not the canvas, because the builders parent their elements to it;
    // the object to switch on and off is reached through its gameObject().
    auto& rect = go.AddComponent<RectTransform>();
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = order;
    canvas.referenceResolution = engine::Canvas::kLandscapeReference;
    go.AddComponent<ResolutionManager>();
    return rect;
}

// A display-only bar: a dark track and a fill that follows the value.
engine::Slider& Bar(engine::Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                    Color fill) {
    auto& rect = Rect(parent, name, anchor, position, size);
    Picture(rect, "bar_track", Color(0.0f, 0.0f, 0.0f, 0.5f), false);
    auto& fillRect = Stretch(rect.transform(), "Fill");
    auto& fillImage = Picture(fillRect, "bar_fill", fill, false);
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.fillOrigin = 0;
    // The slider only carries the value here: it isn't interactable, and neither of its pictures
    // takes the pointer, so the player can't drag it.
    auto& slider = rect.gameObject().AddComponent<engine::Slider>();
    slider.interactable = false;
    // Setting the value without notifying raises no change event, so the fill is emptied by hand
    // to match. Later code that sets the value this way would leave the fill at its old length.
    slider.SetValueWithoutNotify(0.0f);
    fillImage.SetFillAmount(0.0f);
    engine::Ref<Image> fillRef(&fillImage);
    // The value goes to the fill unscaled, so 0.4 fills 0.4 of the bar. The handler holds a Ref
    // and tests it on each call, so a change that arrives after the image is gone does nothing.
    slider.onValueChanged.Add([fillRef](float value) {
        if (auto* image = fillRef.get()) image->SetFillAmount(value);
    });
    return slider;
}

// A window: a shade over the whole screen that keeps touches off what lies under it, and the
// panel that slides, with its title and, when asked, a close button in its top-right corner.
template <class W>
W& Window(RectTransform& canvas, std::string_view name, std::string_view titleKey, Vector2 panelSize,
          bool closeButton, float showTime = kWindowShowTime) {
    // The window is two nested rectangles: the outer one covers the canvas and carries the shade,
    // the inner one is the panel. Both take the pointer, so a touch beside the panel stops at the
    // shade.
    auto& rect = Stretch(canvas.transform(), name);
    Picture(rect, "", kShade, true);
    auto& panel = Rect(rect.transform(), "Panel", kCentre, {0.0f, 0.0f}, panelSize);
    Picture(panel, "window_panel", kPanel, true);
    if (!titleKey.empty())
        Label(panel.transform(), "Title", kTop, {0.0f, -70.0f}, {panelSize.x - 220.0f, 90.0f}, titleKey, 56.0f);
    auto& window = rect.gameObject().template AddComponent<W>();
    // The component sits on the outer object and moves the inner one through _mainView, so the
    // shade isn't part of what slides. Without closeButton, _closeButton is left as the class made
    // it.
    window._mainView = &panel;
    window._showTime = showTime;
    if (closeButton)
        window._closeButton = &BuildBasicButton(panel, "CloseButton", {-70.0f, -70.0f}, {100.0f, 100.0f},
                                                Style(Color::white, "icon_close", kTopRight));
    return window;
}

// A menu plate next to its button: its caption on top, the reward rows, the play button below.
template <class P>
P& Plate(RectTransform& canvas, std::string_view name, Vector2 anchor, Vector2 position, std::string_view captionKey) {
    // The parts of a plate are placed to fit this size without touching. Measured up from the
    // bottom edge, the play button takes 20 to 130, the rewards 150 to 350 and the caption 375 to
    // 445 of the 460. A change of height moves the caption and the rewards but not the button, so
    // check the gaps again.
    const Vector2 size{620.0f, 460.0f};
    auto& rect = Rect(canvas.transform(), name, anchor, position, size);
    Picture(rect, "plate", kPlate, true);
    Label(rect.transform(), "Caption", kTop, {0.0f, -50.0f}, {560.0f, 70.0f}, captionKey, 44.0f);
    Rect(rect.transform(), "Rewards", kCentre, {0.0f, 20.0f}, {560.0f, 200.0f});
    auto& plate = rect.gameObject().template AddComponent<P>();
    // P can be any component with a playBtn field that accepts the button BuildButtonText returns.
    plate.playBtn = &BuildButtonText(rect, "PlayButton", {0.0f, 75.0f}, {320.0f, 110.0f},
                                     Style(kAccent, "btn_play", kBottom, "plate_play", 48.0f));
    rect.gameObject().SetActive(false);  // opened by its menu button
    return plate;
}

// Returns the button as BasicButton because that is the type the view's menu fields hold. The
// position counts from the given anchor of the canvas to the centre of the button.
BasicButton& MenuButton(RectTransform& canvas, std::string_view name, Vector2 anchor, Vector2 position,
                        std::string_view captionKey, Color color = kButton, Vector2 size = {340.0f, 130.0f}) {
    return BuildButtonText(canvas, name, position, size, Style(color, "btn_menu", anchor, captionKey, 44.0f));
}

// The standard button beside a basic one (the basic button only takes it when it wakes).
engine::Button* Standard(BasicButton& button) { return button.gameObject().GetComponent<engine::Button>(); }

// HUD buttons are square: side is both the width and the height. A caller that needs the engine's
// own button passes the result through Standard.
BasicButton& HudButton(RectTransform& canvas, std::string_view name, Vector2 anchor, Vector2 position, float side,
                       std::string_view sprite, std::string_view captionKey = {}) {
    return BuildBasicButton(canvas, name, position, {side, side}, Style(kHudButton, sprite, anchor, captionKey, 34.0f));
}

void BuildMenu(GUIView& view, RectTransform& meta) {
    view.settingBtn = &MenuButton(meta, "SettingsButton", kTopLeft, {150.0f, -80.0f}, "menu_settings", kButton,
                                  {240.0f, 100.0f});

    auto& soft = Rect(meta.transform(), "SoftCurrency", kTopRight, {-200.0f, -80.0f}, {320.0f, 96.0f});
    Picture(soft, "plate_currency", Color(0.0f, 0.0f, 0.0f, 0.45f), false);
    auto& softView = soft.gameObject().AddComponent<CurrencyPlateView>();
    // The icon covers 14 to 86 of the plate's 320 units and the value 100 to 300. The number is
    // aligned right, so a longer one grows towards the icon.
    softView._icon = &Picture(Rect(soft.transform(), "Icon", kLeft, {50.0f, 0.0f}, {72.0f, 72.0f}), "icon_soft",
                              Color::white, false);
    softView._value = &Label(soft.transform(), "Value", kCentre, {40.0f, 0.0f}, {200.0f, 80.0f}, "", 44.0f,
                             engine::TextAlignment::Right);
    view.softCurrency = &softView;

    view.companyProgressBar = &Bar(meta.transform(), "CompanyProgressBar", kTop, {0.0f, -80.0f}, {720.0f, 40.0f}, kAccent);

    view.companyBtn = &MenuButton(meta, "CompanyButton", kBottom, {0.0f, 170.0f}, "menu_campaign", kAccent,
                                  {480.0f, 160.0f});
    view.openUpgradeWindow = &MenuButton(meta, "WeaponsButton", kBottomLeft, {230.0f, 170.0f}, "menu_weapons");

    // Both side columns step by 150 with buttons 130 high, which leaves 20 between neighbours. At
    // 220 from the side and 340 wide, a button starts 50 from the screen edge.
    view.shootOutBtn = &MenuButton(meta, "LevelsButton", kLeft, {220.0f, 300.0f}, "menu_levels");
    view.sniperBtn = &MenuButton(meta, "SniperButton", kLeft, {220.0f, 150.0f}, "menu_sniper");
    view.bossBtn = &MenuButton(meta, "BossButton", kLeft, {220.0f, 0.0f}, "menu_boss");
    view.testWeaponSceneBtn = &MenuButton(meta, "TestRangeButton", kLeft, {220.0f, -150.0f}, "menu_test_range");

    view.farmBtn = &MenuButton(meta, "FarmButton", kRight, {-220.0f, 300.0f}, "menu_farm");
    view.revengeBtn = &MenuButton(meta, "RevengeButton", kRight, {-220.0f, 150.0f}, "menu_revenge");
    view.toolBtn = &MenuButton(meta, "ToolButton", kRight, {-220.0f, 0.0f}, "menu_tool");

    // Each plate opens beside its button.
    view.missionPlateView = &Plate<MissionPlateView>(meta, "MissionPlate", kBottom, {0.0f, 500.0f}, "plate_mission");
    // The three plates on the right reach from 450 to 1070 units off the edge, and their buttons
    // end at 390, so an open plate leaves the column free. The plates are 460 high and only 80
    // apart, so two open together would cover each other.
    view.farmPlateView = &Plate<FarmPlateView>(meta, "FarmPlate", kRight, {-760.0f, 200.0f}, "plate_farm");
    view.revengePlateView = &Plate<RevengePlateView>(meta, "RevengePlate", kRight, {-760.0f, 120.0f}, "plate_revenge");
    view.toolPlateView = &Plate<ToolPlateView>(meta, "ToolPlate", kRight, {-760.0f, 40.0f}, "plate_tool");
}

// The crosshair's aim: the enemy under it and the shot direction through it.
AimController& BuildAimController(RectTransform& canvas, RectTransform* crosshair) {
    auto& go = Node(canvas.transform(), "AimController");
    // Added by hand because Node gives no rectangle.
    go.AddComponent<RectTransform>();
    auto& aim = go.AddComponent<AimController>();
    aim._aimRectTransform = crosshair;
    // Takes the mask from ShootBehaviour instead of naming layers here, so the aim looks for
    // targets on the same layers as a default shot. A change to that mask reaches both.
    aim._layerMask = ShootBehaviour::kDefaultShotMask;
    aim._screenFactor = 0.001f;
    return aim;
}

void BuildGameplayHud(GUIView& view, RectTransform& gameplay) {
    // The view holds the fire and reload buttons as the engine's own buttons, hence the detour
    // through Standard; the grenade and med kit buttons are held as the ButtonTrigger added to the
    // same object.
    view.fireButton =
        Standard(HudButton(gameplay, "FireButton", kBottomRight, {-220.0f, 260.0f}, 260.0f, "btn_fire", "hud_fire"));
    view.reloadButton = Standard(
        HudButton(gameplay, "ReloadButton", kBottomRight, {-500.0f, 130.0f}, 160.0f, "btn_reload", "hud_reload"));
    // Measured from the right edge, this button covers 370 to 530 and the reload button 420 to
    // 580. They stay apart by height: reload ends 210 above the bottom edge and this one begins at
    // 310.
    auto& grenade = HudButton(gameplay, "GrenadeButton", kBottomRight, {-450.0f, 390.0f}, 160.0f, "btn_grenade",
                              "hud_grenade");
    view.mobileGrenadeButton = &grenade.gameObject().AddComponent<ButtonTrigger>();
    grenade.gameObject().AddComponent<GrenadeButton>()._button = &grenade;  // the level's grenade link
    // The keyboard version sits in the opposite corner and gets a trigger only; the GrenadeButton
    // component goes on the other button alone.
    auto& pcGrenade = HudButton(gameplay, "PcGrenadeButton", kBottomLeft, {140.0f, 140.0f}, 140.0f, "btn_grenade_key",
                                "hud_grenade");
    view.pcGrenadeButton = &pcGrenade.gameObject().AddComponent<ButtonTrigger>();
    auto& medKit =
        HudButton(gameplay, "MedKitButton", kBottomRight, {-680.0f, 130.0f}, 160.0f, "btn_medkit", "hud_medkit");
    view.medKitBtn = &medKit.gameObject().AddComponent<ButtonTrigger>();

    // The HUD widgets; the crosshair object is the one the levels switch on and off.
    CrosshairTransition& crosshair = BuildCrosshair(gameplay);
    view.crosshair = &crosshair.gameObject();
    // The aim controller reads the crosshair's place; it sits beside it, not on it, so hiding the
    // crosshair between waypoints leaves it running.
    BuildAimController(gameplay, crosshair.gameObject().GetComponent<RectTransform>());
    // The view has no fields for the health bar and the ammunition counter, so their results are
    // dropped here.
    BuildPlayerHealthBar(gameplay);
    BuildAmmoCounter(gameplay);
    view.bossHealth = &BuildBossHealthBar(gameplay);
    view.bossHealth->gameObject().SetActive(false);  // the boss level shows it
    BuildNextStepButton(gameplay).gameObject().SetActive(false);  // shown when a step waits for it
    // Later children lie over earlier ones, so the overlay covers the buttons and widgets made
    // before it.
    view.damageIndicator = &BuildDamageOverlay(gameplay);

    // Nothing reads it; the health bar above shows the player's health.
    auto& health = Bar(gameplay.transform(), "HealthSlider", kTopLeft, {260.0f, -120.0f}, {400.0f, 36.0f},
                       Color(0.3f, 0.85f, 0.35f, 1.0f));
    health.gameObject().SetActive(false);
    view.healthSlider = &health;
}

void BuildSniperHud(GUIView& view, RectTransform& sniper) {
    // Made first so that the crosshair and the controls lie over the dark overlay. The overlay
    // fills the screen but takes no pointer, so it doesn't block touches.
    auto& scope = Stretch(sniper.transform(), "Scope");
    Picture(scope, "scope_overlay", Color(0.0f, 0.0f, 0.0f, 0.85f), false);
    scope.gameObject().SetActive(false);
    view.scope = &scope.gameObject();

    auto& crosshair = Rect(sniper.transform(), "SniperCrosshair", kCentre, {0.0f, 0.0f}, {900.0f, 900.0f});
    Picture(crosshair, "sniper_crosshair", Color::white, false);
    crosshair.gameObject().SetActive(false);
    view.sniperCrosshair = &crosshair.gameObject();

    // The controller has its own object, so it stays active although the crosshair it reads starts
    // switched off. The gameplay canvas has a separate controller for its own crosshair.
    BuildAimController(sniper, &crosshair);
    view.scopeSlider = BuildScopeSlider(sniper)._slider;
    view.ammoUI = &BuildSniperAmmoCounter(sniper);

    view.scopeButton =
        Standard(HudButton(sniper, "ScopeButton", kBottomRight, {-620.0f, 150.0f}, 180.0f, "btn_scope", "hud_scope"));
    // Kept in a local because two steps need it: its object is switched off, then the view takes
    // the engine button beside it.
    auto& fire = HudButton(sniper, "SniperFireButton", kBottomRight, {-330.0f, 200.0f}, 260.0f, "btn_fire", "hud_fire");
    fire.gameObject().SetActive(false);  // shown while scoped on a phone
    view.sniperFireButton = Standard(fire);
}

void BuildSharedHud(GUIView& view, RectTransform& ui) {
    // Left of the ammunition counter in the top-right corner.
    view.pauseButton = &HudButton(ui, "PauseButton", kTopRight, {-400.0f, -80.0f}, 120.0f, "icon_pause");
    auto& exit = HudButton(ui, "ExitButton", kTopRight, {-540.0f, -80.0f}, 120.0f, "icon_exit");
    exit.gameObject().SetActive(false);  // nothing uses it
    view.exitButton = Standard(exit);

    // One segment per early campaign level.
    constexpr int kSegments = 7;
    constexpr float kSegment = 72.0f, kGap = 12.0f;
    // The width is the segments plus the gaps between them: 7 * 72 + 6 * 12 = 576.
    auto& progress = Rect(ui.transform(), "TutorProgress", kTop, {0.0f, -150.0f},
                          {kSegments * kSegment + (kSegments - 1) * kGap, 24.0f});
    auto& progressView = progress.gameObject().AddComponent<TutorProgressView>();
    for (int i = 0; i < kSegments; ++i) {
        // Centres the row on the parent: i - 3 steps of 84 put the segments at -252 to 252. With
        // half a segment added at each end that is 288 either way, half of the 576. The formula
        // follows kSegments, so a new count stays centred.
        const float x = (static_cast<float>(i) - (kSegments - 1) / 2.0f) * (kSegment + kGap);
        auto& segment = Rect(progress.transform(), "Segment", kCentre, {x, 0.0f}, {kSegment, 24.0f});
        // Added from left to right, so index 0 is the leftmost segment.
        progressView._segments.emplace_back(&Picture(segment, "segment", Color(1.0f, 1.0f, 1.0f, 0.3f), false));
    }
    auto& group = progress.gameObject().AddComponent<engine::CanvasGroup>();
    // Hidden through its alpha, not by switching the object off, so the object stays active. Since
    // it can be invisible, it must not catch touches either, which is why blocksRaycasts is off.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    progressView._canvasGroup = &group;
    view.tutorProgressView = &progressView;

    view.debugInfo = &BuildDebugPanel(ui);
    BuildChangeAIButton(ui);
}

void BuildTestRange(GUIView& view, RectTransform& testWeapon) { view.testDropDownView = &BuildTestDropDown(testWeapon); }

void BuildWindows(GUIView& view, RectTransform& windows) {
    // Takes the base class, so windows of every type go into the one list. A window that is built
    // but not passed through here is missing from view.windows.
    auto add = [&view](BaseWindow& w) { view.windows.emplace_back(&w); };
    add(Window<LevelSelectionWindow>(windows, "LevelSelectionWindow", "window_level_selection", {1200.0f, 800.0f}, true));
    add(Window<SniperLevelSelectionWindow>(windows, "SniperLevelSelectionWindow", "window_sniper_level_selection",
                                           {1200.0f, 800.0f}, true));
    add(Window<StartShoutoutWindow>(windows, "StartShoutoutWindow", "window_start", {1000.0f, 700.0f}, true));
    add(Window<UpgradeWeaponWindow>(windows, "UpgradeWeaponWindow", "window_shop", {1700.0f, 940.0f}, true));
    // These three have builders of their own for their layouts; only the registration is shared
    // with the windows above.
    add(BuildWinWindow(windows));
    add(BuildLoseWindow(windows));
    add(BuildSettingsWindow(windows));
    // The tutorials' overlay comes last, over every other window; it appears at once.
    auto& overlay = Window<TutorBlockWindow>(windows, "TutorBlockWindow", "", {1920.0f, 1080.0f}, false, 0.0f);
    if (auto* panel = overlay._mainView.get()) {
        // Replaces the fixed 1920 by 1080 size: with the anchors in opposite corners and a size
        // delta of zero, the panel follows its parent's size on any screen shape. The position was
        // already zero, so it fits exactly.
        panel->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        panel->SetSizeDelta({0.0f, 0.0f});
        // Only the colour goes fully transparent. The picture was made to take the pointer and
        // that setting is left alone, as is the shade behind it.
        if (auto* image = panel->gameObject().GetComponent<Image>()) image->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    add(overlay);
}

void BuildLoading(GUIView& view, RectTransform& loading) {
    // The title, the squares and the phrases all go under this object, so the single CanvasGroup
    // on it fades the whole loading screen together.
    auto& background = Stretch(loading.transform(), "Background");
    // Takes the pointer so that touches don't reach the interface underneath while the loading
    // screen is up.
    Picture(background, "loading_background", kLoading, true);
    view.background = &background.gameObject().AddComponent<engine::CanvasGroup>();

    Label(background.transform(), "Title", kCentre, {0.0f, 260.0f}, {900.0f, 110.0f}, "loading_title", 72.0f);

    auto& squares = Rect(background.transform(), "Squares", kCentre, {0.0f, 0.0f}, {600.0f, 120.0f});
    constexpr int kSquares = 5;
    for (int i = 0; i < kSquares; ++i) {
        // The 2 is the middle index of five squares, giving x from -240 to 240 in steps of 120. It
        // doesn't follow kSquares, so change both together to keep the row centred.
        auto& square = Rect(squares.transform(), "Square", kCentre, {(static_cast<float>(i) - 2.0f) * 120.0f, 0.0f},
                            {40.0f, 40.0f});
        Picture(square, "", Color(kAccent.r, kAccent.g, kAccent.b, 0.25f), false);
    }
    // Sits on the parent of the squares, so it can find them as its children; only the phrases are
    // handed to it.
    auto& anim = squares.gameObject().AddComponent<LoadingAnimation>();

    for (std::string_view key : {"loading_phrase_1", "loading_phrase_2", "loading_phrase_3"}) {
        // All the phrases share one place and start switched off, so showing two at once would
        // print one over the other.
        auto& phrase = Label(background.transform(), "Phrase", kBottom, {0.0f, 180.0f}, {1400.0f, 80.0f}, key, 44.0f);
        phrase.gameObject().SetActive(false);
        anim._phrases.emplace_back(&phrase.gameObject());
    }
    view.loadingAnim = &anim;
}

void BuildInto(GameObject& root) {
    root.SetName("GUIView");
    // Added before anything else because every builder below writes into it.
    auto& view = root.AddComponent<GUIView>();
    auto& t = root.transform();

    // The name the ads manager keeps when it clears the extra event systems a banner brings.
    Node(t, "MainEventSystem").AddComponent<engine::EventSystem>();
    view.uiCamera = &Node(t, "UICamera").AddComponent<engine::Camera>();
    auto& renderCamera = Node(t, "RenderTextureCamera");
    view.renderTextureCamera = &renderCamera.AddComponent<engine::Camera>();
    // Only the object is switched off; the view keeps the reference, so whoever needs the camera
    // can activate it from there.
    renderCamera.SetActive(false);
    view.shop3dObjectHolder = &Node(t, "Shop3DObjectHolder").transform();

    auto& meta = MakeCanvas(t, "MetaCanvas", kMetaSortOrder);
    // The two level canvases share one sort order, so the order alone doesn't decide which lies on
    // top if both are on.
    auto& gameplay = MakeCanvas(t, "GameplayCanvas", kGameplaySortOrder);
    auto& sniper = MakeCanvas(t, "SniperGameplayCanvas", kGameplaySortOrder);
    auto& ui = MakeCanvas(t, "UICanvas", kUiSortOrder);
    auto& testWeapon = MakeCanvas(t, "TestWeaponSelectionCanvas", kTestWeaponSortOrder);
    // The windows and loading canvases have no fields of their own in the view: their contents are
    // reached through windows, background and loadingAnim.
    auto& windows = MakeCanvas(t, "WindowsCanvas", kWindowsSortOrder);
    auto& loading = MakeCanvas(t, "LoadingCanvas", kLoadingSortOrder);
    view.metaCanvas = &meta.gameObject();
    view.gameplayCanvas = &gameplay.gameObject();
    view.sniperGameplayCanvas = &sniper.gameObject();
    view.uiCanvas = &ui.gameObject();
    view.testWeaponSelectionCanvas = &testWeapon.gameObject();

    // Each builder needs only the view and its own canvas, and all the canvases exist by now.
    // Inside a builder the order matters more, since it decides what lies on top.
    BuildMenu(view, meta);
    BuildGameplayHud(view, gameplay);
    BuildSniperHud(view, sniper);
    BuildSharedHud(view, ui);
    BuildTestRange(view, testWeapon);
    BuildWindows(view, windows);
    BuildLoading(view, loading);

    // The menu shows first; the level canvases wait for their scenes.
    gameplay.gameObject().SetActive(false);
    // The windows and loading canvases aren't switched off with these, so they stay on together
    // with the menu.
    sniper.gameObject().SetActive(false);
    ui.gameObject().SetActive(false);
    testWeapon.gameObject().SetActive(false);
}

}  // namespace

// Pairs a name with the build function; the objects come into being when the prefab is
// instantiated.
engine::Prefab GUIViewPrefab() { return engine::Prefab{"GUIView", BuildInto}; }

GUIView& BuildGUIView(engine::Transform* parent) {
    auto& root = engine::Instantiate(GUIViewPrefab(), parent);
    root.SetName("GUIView");
    // Dereferenced without a test because BuildInto puts a GUIView on the root itself; moving that
    // component to a child would break this lookup.
    return *root.GetComponent<GUIView>();
}
