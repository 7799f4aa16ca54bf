/*
 * Assembles every HUD widget as a small tree of objects: a root rectangle, child rectangles with
 * images and texts, then the components that drive them, whose references are filled from the
 * pieces just made. The helpers at the top pass their work to ui_layout and fix the defaults used
 * here. Each builder returns a component on the root, which the caller can then initialise; no
 * click or value listeners are attached here. Nothing is kept between calls, so calling a builder
 * twice makes two widgets.
 */
#include "game/ui/hud/HudPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizedText.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/ui/UiLayout.h"
#include "game/ui/hud/AmmoController.h"
#include "game/ui/hud/AmmoUI.h"
#include "game/ui/hud/ChangeAI.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/DebugInfo.h"
#include "game/ui/hud/NextStepButton.h"
#include "game/ui/hud/ScopeSlider.h"
#include "game/ui/hud/TestDropDownView.h"
#include "game/units/BossHealthBar.h"
#include "game/units/PointBarController.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// The fourth value is alpha: at 0.45 the scene still shows through the panels.
const Color kPanel(0.0f, 0.0f, 0.0f, 0.45f);
const Color kHealth(0.30f, 0.80f, 0.25f);
const Color kBossHealth(0.85f, 0.15f, 0.12f);
const Color kButton(0.95f, 0.62f, 0.10f);

using ui_layout::Place;

// A Place lists anchor, pivot, offset and size in that order. Offsets run right and up, so {-40,
// -40} from a top-right anchor moves the widget inwards from both edges.
RectTransform& Rect(const std::string& name, engine::Transform& parent, const Place& place) {
    return ui_layout::Rect(parent, name, place);
}

// A child that fills its parent.
RectTransform& Fill(const std::string& name, engine::Transform& parent) { return ui_layout::Stretch(parent, name); }

// Touches pass through an image unless the caller asks otherwise. Only the backgrounds of widgets
// that must be pressed or dragged pass true, so decoration never steals a touch from them.
engine::Image& AddImage(RectTransform& rect, Color color, std::string sprite = {}, bool raycastTarget = false) {
    return ui_layout::Picture(rect, sprite, color, raycastTarget);
}

engine::Text& AddText(RectTransform& rect, std::string text, float fontSize,
                      engine::TextAlignment alignment = engine::TextAlignment::Center) {
    return ui_layout::Label(rect, std::move(text), fontSize, alignment);
}

// The bar's length comes from how much of the image is drawn, not from resizing the rectangle, so
// the rectangle can stay stretched over its background.
engine::Image& AddFilledBar(RectTransform& rect, Color color) {
    engine::Image& fill = AddImage(rect, color, "bar_fill");
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;  // from the left
    return fill;
}

}  // namespace

AmmoController& BuildAmmoCounter(RectTransform& parent) {
    RectTransform& root = Rect("AmmoCounter", parent.transform(), {{1, 1}, {1, 1}, {-40, -40}, {260, 72}});
    AddImage(root, kPanel, "panel_rounded");
    RectTransform& text = Fill("AmmoText", root.transform());
    auto& view = root.gameObject().AddComponent<AmmoView>();
    // The text shows zeros until the view is first written to.
    view.ammoText = &AddText(text, "0 / 0", 44.0f);
    auto& controller = root.gameObject().AddComponent<AmmoController>();
    controller.ammoView = &view;
    return controller;
}

// Uses the same corner and offset as the ordinary ammunition counter, so the two cover each other
// if both are shown at once.
AmmoUI& BuildSniperAmmoCounter(RectTransform& parent) {
    RectTransform& root = Rect("SniperAmmoCounter", parent.transform(), {{1, 1}, {1, 1}, {-40, -40}, {220, 72}});
    AddImage(root, kPanel, "panel_rounded");
    AddImage(Rect("BulletIcon", root.transform(), {{0, 0.5f}, {0, 0.5f}, {16, 0}, {40, 40}}), Color::white, "icon_bullet");
    // Pinned to the right edge with right-aligned text, so the number grows towards the icon. In
    // the 220-unit panel the icon covers 16 to 56 and the text 64 to 204, which leaves 8 units
    // between them.
    RectTransform& text = Rect("AmmoText", root.transform(), {{1, 0.5f}, {1, 0.5f}, {-16, 0}, {140, 72}});
    text.SetPivot({1.0f, 0.5f});
    auto& counter = root.gameObject().AddComponent<AmmoUI>();
    counter._ammoTMP = &AddText(text, "0/0", 44.0f, engine::TextAlignment::Right);
    return counter;
}

PointBarController& BuildPlayerHealthBar(RectTransform& parent) {
    RectTransform& root = Rect("PlayerHealthBar", parent.transform(), {{0, 1}, {0, 1}, {40, -40}, {440, 44}});
    AddImage(root, kPanel, "bar_background");
    RectTransform& fill = Rect("Fill", root.transform(), {});
    // The empty Place gives no layout of its own; the anchors stretch the fill over the root, and
    // the negative size below is then taken off the parent's size: 440 x 44 becomes 432 x 36.
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({-8, -8});  // a 4-unit frame of the background shows round it
    auto& view = root.gameObject().AddComponent<PointBarView>();
    view._image = &AddFilledBar(fill, kHealth);
    view._text = &AddText(Fill("HealthText", root.transform()), "0/0", 30.0f);
    auto& controller = root.gameObject().AddComponent<PointBarController>();
    controller._pointBarView = &view;
    return controller;
}

// Unlike the player's bar, this one is driven by a slider, which takes the fill's rectangle as its
// visual; the fill image therefore stays an ordinary one.
BossHealthBar& BuildBossHealthBar(RectTransform& parent) {
    RectTransform& root = Rect("BossHealthBar", parent.transform(), {{0.5f, 1}, {0.5f, 1}, {0, -40}, {820, 36}});
    AddImage(root, kPanel, "bar_background");
    RectTransform& area = Fill("Fill Area", root.transform());
    // The inset belongs to the area and not to the fill, because the slider controls the fill's
    // own rectangle. The area measures 812 x 28 inside the 820 x 36 root.
    area.SetSizeDelta({-8, -8});
    RectTransform& fill = Fill("Fill", area.transform());
    AddImage(fill, kBossHealth, "bar_fill");
    // Centred on a point 36 units left of the bar's left edge. Being 56 wide, the icon spans -64
    // to -8 and stays clear of the bar.
    AddImage(Rect("Skull", root.transform(), {{0, 0.5f}, {0.5f, 0.5f}, {-36, 0}, {56, 56}}), Color::white, "icon_boss");
    auto& slider = root.gameObject().AddComponent<engine::Slider>();
    slider.interactable = false;  // shows the boss's health; a touch must not move it
    // There is no handle, only a fill.
    slider.SetVisuals(&fill, nullptr);
    auto& bar = root.gameObject().AddComponent<BossHealthBar>();
    bar._slider = &slider;
    return bar;
}

engine::CanvasGroup& BuildDamageOverlay(RectTransform& parent) {
    RectTransform& root = Fill("DamageOverlay", parent.transform());
    AddImage(root, Color(0.75f, 0.0f, 0.0f), "damage_vignette");
    auto& group = root.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;  // over the whole HUD: every touch goes through
    return group;
}

NextStepButton& BuildNextStepButton(RectTransform& parent) {
    RectTransform& root = Rect("NextStepButton", parent.transform(), {{0.5f, 0}, {0.5f, 0}, {0, 160}, {340, 110}});
    // The background takes the touches for the whole button; the caption over it is only text.
    AddImage(root, kButton, "button_orange", true);
    auto& button = root.gameObject().AddComponent<engine::Button>();
    RectTransform& caption = Fill("Caption", root.transform());
    // The key stands in as the text until the LocalizedText on the same object supplies the
    // translation.
    engine::Text& text = AddText(caption, hud_prefabs::kNextStepKey, 48.0f);
    text.bold = true;
    text.upperCase = true;
    caption.gameObject().AddComponent<engine::LocalizedText>().SetKey(hud_prefabs::kNextStepKey);
    auto& next = root.gameObject().AddComponent<NextStepButton>();
    next._button = &button;
    return next;
}

ScopeSlider& BuildScopeSlider(RectTransform& parent) {
    RectTransform& root = Rect("ScopeSlider", parent.transform(), {{1, 0.5f}, {1, 0.5f}, {-70, -40}, {64, 560}});
    root.SetPivot({1.0f, 0.5f});
    AddImage(root, kPanel, "slider_track", true);
    RectTransform& area = Fill("Fill Area", root.transform());
    // Leaves 12 units of track on every side of the fill: 64 x 560 becomes 40 x 536.
    area.SetSizeDelta({-24, -24});
    RectTransform& fill = Fill("Fill", area.transform());
    AddImage(fill, Color::white, "slider_fill");
    RectTransform& handle = Rect("Handle", root.transform(), {{0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {72, 72}});
    AddImage(handle, Color::white, "slider_handle");
    auto& slider = root.gameObject().AddComponent<engine::Slider>();
    slider.direction = engine::Slider::Direction::BottomToTop;
    // ScopeSlider works with a position from 0 to 1 and converts it to a magnification only for
    // the label, so the zoom limits don't belong in this range.
    slider.SetRange(0.0f, 1.0f);
    slider.SetVisuals(&fill, &handle);
    // Anchored to the track's top edge with its pivot at the bottom, so the label sits 16 units
    // above the track.
    RectTransform& label = Rect("ZoomText", root.transform(), {{0.5f, 1}, {0.5f, 0}, {0, 16}, {140, 56}});
    auto& scope = root.gameObject().AddComponent<ScopeSlider>();
    scope._slider = &slider;
    scope._minZoomValue = hud_prefabs::kMinZoom;
    scope._maxZoomValue = hud_prefabs::kMaxZoom;
    // Must follow the two zoom limits, because ZoomText reads them. With 2 and 8 set, position 0
    // gives "2x"; before that both limits are 0 and the label would start as "0x".
    scope._zoomTmp = &AddText(label, scope.ZoomText(0.0f), 40.0f);
    return scope;
}

CrosshairTransition& BuildCrosshair(RectTransform& parent) {
    RectTransform& root = Rect("CrosshairTransition", parent.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}});
    RectTransform& crosshair = Fill("Crosshair", root.transform());
    AddImage(crosshair, Color::white, "crosshair");
    // The mask below has one bit per layer: bit 0 and the enemy layer's bit. Were that layer
    // number 6, the mask would be 1 + 64 = 65. A layer left out is ignored by the ray.
    auto& transition = root.gameObject().AddComponent<CrosshairTransition>();
    // Shots stop at scenery and cover, and at enemies.
    transition.raycastLayer = (1 << 0) | (1 << GameLayers::Enemy);
    return transition;
}

// The rows come from a table that pairs each object name and caption with the DebugInfo member
// that receives its view. A new row needs a table entry, a matching member and enough panel
// height.
DebugInfo& BuildDebugPanel(RectTransform& parent) {
    RectTransform& root = Rect("DebugInfo", parent.transform(), {{0, 0.5f}, {0, 0.5f}, {20, 60}, {520, 230}});
    root.SetPivot({0.0f, 0.5f});
    auto& info = root.gameObject().AddComponent<DebugInfo>();
    info.panel = &AddImage(Fill("Panel", root.transform()), kPanel);
    const struct {
        const char* name;
        const char* caption;
        // A pointer to member, so the loop can fill a different field of the same DebugInfo on
        // each pass.
        engine::Ref<DebugView> DebugInfo::*slot;
    } rows[] = {
        {"Difficulty", "Difficulty: ", &DebugInfo::difficultView},
        {"TotalDpsTtk", "DPS / TTK: ", &DebugInfo::totalDpsTtk},
        {"DeltaPower", "Delta power: ", &DebugInfo::deltaPower},
        {"CurrentLevel", "Level: ", &DebugInfo::currentLvl},
    };
    // Measured down from the panel's top edge. Rows are 50 high and 52 apart, so they start at
    // -15, -67, -119 and -171; the last ends at -221, inside the 230-unit panel.
    float y = -15.0f;
    for (const auto& row : rows) {
        RectTransform& rect = Rect(row.name, root.transform(), {{0, 1}, {0, 1}, {20, y}, {480, 50}});
        auto& view = rect.gameObject().AddComponent<DebugView>();
        view._text = &AddText(rect, row.caption, 30.0f, engine::TextAlignment::Left);
        info.*row.slot = &view;
        y -= 52.0f;
    }
    // Comes last, once the panel and all the row views are linked.
    info.ShowDebug(false);
    return info;
}

ChangeAI& BuildChangeAIButton(RectTransform& parent) {
    // The button spans -160 to -80 about the screen's middle and the debug panel -55 to 175, which
    // leaves 25 units between them.
    RectTransform& root = Rect("ChangeAI", parent.transform(), {{0, 0.5f}, {0, 0.5f}, {20, -120}, {180, 80}});
    root.SetPivot({0.0f, 0.5f});
    AddImage(root, kPanel, "button_dark", true);
    auto& button = root.gameObject().AddComponent<engine::Button>();
    AddText(Fill("Caption", root.transform()), "AI", 36.0f).bold = true;
    auto& change = root.gameObject().AddComponent<ChangeAI>();
    change._button = &button;
    return change;
}

TestDropDownView& BuildTestDropDown(RectTransform& parent) {
    // The health bar ends 84 units below the top edge, so starting at 110 leaves a gap of 26.
    RectTransform& root = Rect("TestDropDown", parent.transform(), {{0, 1}, {0, 1}, {40, -110}, {440, 64}});
    root.SetPivot({0.0f, 1.0f});
    AddImage(root, kPanel, "dropdown_background", true);
    auto& dropdown = root.gameObject().AddComponent<engine::Dropdown>();  // draws its chosen option itself
    // Hangs 12 units below the drop-down. Its 300 units hold the seven stat lines of 40, which
    // take 280.
    RectTransform& stats = Rect("Stats", root.transform(), {{0, 0}, {0, 1}, {0, -12}, {440, 300}});
    auto& picker = root.gameObject().AddComponent<TestDropDownView>();
    picker._dropdown = &dropdown;
    picker.testStatsParent = &stats.transform();
    // Runs for each line that is instantiated, long after this builder has returned, so it
    // captures nothing from it. It sets the layer and rectangle itself because the line is not
    // made through Rect.
    picker.testStatViewPrefab = engine::Prefab{"TestStatView", [](GameObject& line) {
        line.SetLayer(GameLayers::UI);
        auto& rect = line.AddComponent<RectTransform>();
        // Top-left anchor and pivot let the picker stack lines by giving each a y of 0, -40, -80
        // and so on.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({440, TestDropDownView::kStatLineHeight});
        auto& view = line.AddComponent<TestStatView>();
        view.tmp = &AddText(rect, "", 28.0f, engine::TextAlignment::Left);
    }};
    return picker;
}
