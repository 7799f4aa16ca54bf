/*
 * Assembles the settings window from the root down and hands back its component. Row makes the
 * captioned strip, and the switch, sensitivity and language builders each add their controls to
 * one and return the component the window needs. BuildSettingsWindow stores those results in the
 * window's fields. Only structure and looks are set here: the saved states, the slider's range and
 * the row subscriptions come later, in the Start methods of SettingsWindow and UISetting.
 */
#include "game/ui/windows/SettingsWindowPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/windows/SelectLanguage.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/UISetting.h"
#include "game/ui/UiLayout.h"

using engine::Color;
using engine::RectTransform;
using engine::Vector2;
namespace layout = ui_layout;

namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Color kPanel{0.13f, 0.15f, 0.2f, 0.97f};
constexpr Color kAccent{0.3f, 0.75f, 0.35f, 1.0f};
constexpr float kRowWidth = 920.0f;
constexpr float kRowHeight = 100.0f;
// Shared x of the controls within a row: the toggles and the middle language button sit on it, and
// the slider is shifted from it by 80 to make room for its width.
constexpr float kControlX = 300.0f;

// A row of the panel with its caption on the left.
RectTransform& Row(RectTransform& panel, const char* name, float y, const char* captionKey) {
    RectTransform& row = layout::Rect(panel, name, {0.0f, y}, {kRowWidth, kRowHeight});
    engine::Text& label = layout::Caption(layout::Rect(row, "Label", {-200.0f, 0.0f}, {500.0f, kRowHeight}), captionKey, 44.0f);
    label.SetAlignment(engine::TextAlignment::Left);
    return row;
}

UISetting& SwitchRow(RectTransform& panel, const char* name, float y, const char* captionKey, TypeUserSetting type) {
    RectTransform& row = Row(panel, name, y, captionKey);
    RectTransform& toggleRect = layout::Rect(row, "Toggle", {kControlX, 0.0f}, {160.0f, 80.0f});
    engine::Image& image = layout::Picture(toggleRect, "toggle", kAccent);
    auto& toggle = toggleRect.gameObject().AddComponent<engine::Toggle>();
    auto& setting = row.gameObject().AddComponent<UISetting>();
    // The type is what the row reports on a flip and what the window uses to choose the saved
    // state to show, so it must match the caption passed in.
    setting._typeUserSetting = type;
    // Only the toggle is set. The row's button reference stays empty, and UISetting::Start skips
    // the button branch.
    setting._indicatorToggle = &toggle;
    setting._indicatorImage = &image;
    return setting;
}

engine::Slider& SensitivityRow(RectTransform& panel, float y) {
    RectTransform& row = Row(panel, "SensitivitySetting", y, "settings_sensitivity");
    RectTransform& sliderRect = layout::Rect(row, "Slider", {kControlX - 80.0f, 0.0f}, {420.0f, 40.0f});
    layout::Picture(sliderRect, "slider_background", Color(1.0f, 1.0f, 1.0f, 0.25f));
    auto& slider = sliderRect.gameObject().AddComponent<engine::Slider>();
    RectTransform& handle = layout::Rect(sliderRect, "Handle", {0.0f, 0.0f}, {48.0f, 64.0f});
    // The handle does not take pointer hits itself, which leaves them to the slider's own rect
    // beneath it.
    layout::Picture(handle, "slider_handle", kAccent).raycastTarget = false;
    // The handle is the only visual given to the slider; the other argument is null.
    slider.SetVisuals(nullptr, &handle);
    return slider;
}

SelectLanguage& LanguageRow(RectTransform& panel, float y) {
    RectTransform& row = Row(panel, "LanguageSetting", y, "settings_language");
    auto& select = row.gameObject().AddComponent<SelectLanguage>();
    // Both colours are set before the buttons are built, because the lambda below reads
    // _colorDisabled for their style.
    select._colorEnabled = kAccent;
    select._colorDisabled = Color(0.4f, 0.42f, 0.48f, 1.0f);
    // The last two parameters are references to the selector's own fields, so each call builds one
    // button and fills the matching pair. All three start in the disabled colour.
    const auto button = [&](const char* name, float x, engine::Ref<engine::Button>& b, engine::Ref<engine::Image>& i) {
        ButtonStyle style;
        style.sprite = "button";
        style.color = select._colorDisabled;
        style.caption = name;  // the language's own short name, the same in every language
        style.fontSize = 40.0f;
        BasicButton& made = BuildBasicButton(row, name, {x, 0.0f}, {140.0f, 90.0f}, style);
        b = made.gameObject().GetComponent<engine::Button>();
        i = made.gameObject().GetComponent<engine::Image>();
    };
    // The centres fall at 140, 300 and 460. With buttons 140 wide, that leaves a gap of 20 between
    // neighbours.
    button("RU", kControlX - 160.0f, select._buttonRU, select._imageRU);
    button("EN", kControlX, select._buttonEN, select._imageEN);
    button("TR", kControlX + 160.0f, select._buttonTR, select._imageTR);
    return select;
}

}  // namespace

SettingsWindow& BuildSettingsWindow(RectTransform& parent) {
    RectTransform& root = layout::Stretch(parent, "SettingsWindow");
    auto& window = root.gameObject().AddComponent<SettingsWindow>();
    // The backdrop is a child of the root, not of the panel, so it stays in place while the panel
    // moves.
    layout::Picture(layout::Stretch(root, "Backdrop"), "", kBackdrop);

    RectTransform& panel = layout::Rect(root, "Panel", {0.0f, 0.0f}, {1100.0f, 880.0f});
    layout::Picture(panel, "window_panel", kPanel);
    window._mainView = &panel;

    engine::Text& title = layout::Caption(layout::Rect(panel, "Title", {0.0f, 360.0f}, {800.0f, 110.0f}), "settings_title", 72.0f);
    title.bold = true;
    title.upperCase = true;

    ButtonStyle close;
    close.sprite = "icon_close";
    close.color = Color(0.85f, 0.3f, 0.3f, 1.0f);
    window._closeButton = &BuildBasicButton(panel, "CloseButton", {480.0f, 370.0f}, {96.0f, 96.0f}, close);

    // The switch rows and the sensitivity row step down by 120: 220, 100, -20, -140. At a height
    // of 100, that leaves 20 between them. The language row follows after a wider step of 150.
    window._uiSettings = {
        &SwitchRow(panel, "SoundSetting", 220.0f, "settings_sound", TypeUserSetting::Sound),
        &SwitchRow(panel, "VibrationSetting", 100.0f, "settings_vibration", TypeUserSetting::Vibro),
        &SwitchRow(panel, "EffectsSetting", -20.0f, "settings_effects", TypeUserSetting::Effect),
    };
    window._sensSlider = &SensitivityRow(panel, -140.0f);
    window._selectLanguage = &LanguageRow(panel, -290.0f);
    return window;
}
