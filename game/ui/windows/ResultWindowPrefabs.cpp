/*
 * Assembles the two result windows in code. Each builder stretches a root over the parent, adds
 * the window component, has BuildResultParts create the common pieces, and then puts its own
 * buttons on the panel it gets back. The created parts are stored in the window's fields, which is
 * how the window's code reaches them later. Reward rows are not made here: the window gets a
 * prefab to make them from.
 */
#include "game/ui/windows/ResultWindowPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonText.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/RewardView.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/UiLayout.h"

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
namespace layout = ui_layout;

namespace {

// The height is also that of the rows' holder, so changing it resizes both. At 220 wide, four rows
// side by side take 880 of the holder's 900 before any spacing.
constexpr Vector2 kRowSize{220.0f, 220.0f};
// Black at 65 percent opacity, so what lies behind the window stays faintly visible.
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Color kPanel{0.13f, 0.15f, 0.2f, 0.97f};
// Shared by the win title, the doubled-reward text and the colour a row's amount takes while it
// counts; a change here shows in all three.
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

// Sets only the four fields these buttons choose for themselves; the others keep the defaults of
// ButtonStyle. The caption size is 44 unless the caller gives one, as the close buttons do with
// 40.
ButtonStyle Style(const char* sprite, Color color, const char* captionKey, float fontSize = 44.0f) {
    ButtonStyle style;
    style.sprite = sprite;
    style.color = color;
    style.captionKey = captionKey;
    style.fontSize = fontSize;
    return style;
}

// The parts both windows have, referenced from the window; answers the panel.
RectTransform& BuildResultParts(RectTransform& root, ResultWindow& window, const char* titleKey, Color titleColor) {
    // On the root rather than the panel, so that its alpha covers the backdrop and the panel
    // together.
    window._canvasGroup = &root.gameObject().AddComponent<engine::CanvasGroup>();
    layout::Picture(layout::Stretch(root, "Backdrop"), "", kBackdrop);

    RectTransform& panel = layout::Rect(root, "Panel", {0.0f, 0.0f}, {1000.0f, 780.0f});
    layout::Picture(panel, "window_panel", kPanel);
    // This is the rect BaseWindow slides. The title, rows, text and buttons are its children and
    // move with it, while the backdrop belongs to the root and stays in place.
    window._mainView = &panel;

    engine::Text& title = layout::Caption(layout::Rect(panel, "Title", {0.0f, 300.0f}, {900.0f, 110.0f}), titleKey, 84.0f);
    title.bold = true;
    title.upperCase = true;
    title.SetColor(titleColor);

    window._rewardsHolder = &layout::Rect(panel, "Rewards", {0.0f, 80.0f}, {900.0f, kRowSize.y});
    window._rewardViewTemplate = RewardViewPrefab();

    RectTransform& rewardText = layout::Rect(panel, "RewardText", {0.0f, -80.0f}, {800.0f, 70.0f});
    engine::Text& text = layout::Caption(rewardText, "reward_doubled", 48.0f);
    text.SetColor(kGold);
    // Starts inactive because it announces a reward already doubled; the lose window asks for it
    // after a successful ad.
    rewardText.gameObject().SetActive(false);
    window._textReward = &text;
    return panel;
}

}  // namespace

engine::Prefab RewardViewPrefab() {
    // The function captures nothing and works only on the root it is given, so each row it builds
    // has its own children and references.
    return engine::Prefab{"RewardView", [](engine::GameObject& root) {
                              root.SetLayer(GameLayers::UI);
                              auto& rect = root.AddComponent<RectTransform>();
                              rect.SetSizeDelta(kRowSize);
                              auto& view = root.AddComponent<RewardView>();
                              view._backgroundIcon = &layout::Picture(layout::Stretch(rect, "Background"), "reward_slot",
                                                                      Color(1.0f, 1.0f, 1.0f, 0.12f));
                              // None of the row's three graphics is a raycast target, so a row
                              // does not take pointer input.
                              view._backgroundIcon->raycastTarget = false;
                              view._icon = &layout::Picture(layout::Rect(rect, "Icon", {0.0f, 25.0f}, {140.0f, 140.0f}), "");
                              view._icon->raycastTarget = false;
                              RectTransform& valueRect = layout::Rect(rect, "Value", {0.0f, -75.0f}, {210.0f, 60.0f});
                              auto& value = valueRect.gameObject().AddComponent<engine::Text>();
                              value.raycastTarget = false;
                              value.SetFontSize(48.0f);
                              value.bold = true;
                              view._value = &value;
                              // These replace the default colours of RewardView. The text begins
                              // in _startColor because a count ends by fading back to it, so a row
                              // at rest looks the same before and after.
                              view._startColor = Color::white;
                              view._endColor = kGold;
                              value.SetColor(view._startColor);
                          }};
}

WinWindow& BuildWinWindow(RectTransform& parent) {
    RectTransform& root = layout::Stretch(parent, "WinWindow");
    auto& window = root.gameObject().AddComponent<WinWindow>();
    RectTransform& panel = BuildResultParts(root, window, "win_title", kGold);
    window._rewardBtn =
        &BuildBasicButton(panel, "RewardButton", {0.0f, -190.0f}, {560.0f, 120.0f},
                          Style("button_ad", Color(0.25f, 0.7f, 0.3f, 1.0f), "double_reward"));
    // Has to be set before the window's start step, the one place where BaseWindow wires the close
    // click; a button assigned later would not close the window.
    window._closeButton = &BuildBasicButton(panel, "CloseButton", {0.0f, -310.0f}, {420.0f, 90.0f},
                                            Style("button", Color(0.35f, 0.4f, 0.5f, 1.0f), "continue", 40.0f));
    return window;
}

LoseWindow& BuildLoseWindow(RectTransform& parent) {
    RectTransform& root = layout::Stretch(parent, "LoseWindow");
    auto& window = root.gameObject().AddComponent<LoseWindow>();
    RectTransform& panel = BuildResultParts(root, window, "lose_title", Color(0.95f, 0.3f, 0.25f, 1.0f));
    // This button and the restart button share a line: their positions are 440 apart and each is
    // 420 wide, which leaves a gap of 20. Widening either means moving them apart.
    window._rewardBtn =
        &BuildBasicButton(panel, "RewardButton", {-220.0f, -200.0f}, {420.0f, 120.0f},
                          Style("button_ad", Color(0.25f, 0.7f, 0.3f, 1.0f), "double_reward", 40.0f));
    window._restartBtn = &BuildBasicButton(panel, "RestartButton", {220.0f, -200.0f}, {420.0f, 120.0f},
                                           Style("button", Color(0.9f, 0.55f, 0.15f, 1.0f), "restart"));
    // Closing this way does not touch IsRestart, so it keeps the false that Show gave it.
    window._closeButton = &BuildBasicButton(panel, "CloseButton", {0.0f, -320.0f}, {420.0f, 90.0f},
                                            Style("button", Color(0.35f, 0.4f, 0.5f, 1.0f), "to_menu", 40.0f));
    return window;
}
