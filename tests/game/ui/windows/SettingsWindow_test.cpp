/*
 * Builds the settings window on the fixture's canvas, injects and starts it, then checks what
 * reaches the shared events, the save, the stored preferences and the engine clock. The device,
 * presets, preferences and save are read while the window starts, so a test that needs special
 * values sets them before it calls Window(). After that the window is driven by Show, Hide,
 * clicks, slider moves or a direct call of its change handler. Slides take time, so tests that
 * click a widget or check the end of a slide run Slide() first.
 */
#include "game/ui/windows/SettingsWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/SelectLanguage.h"
#include "game/ui/windows/SettingsWindowPrefab.h"
#include "game/ui/windows/UISetting.h"
#include "tests/game/ui/windows/WindowsFixture.h"

namespace {

using windows_test::WindowsTest;

class SettingsWindowTest : public WindowsTest {
protected:
    // Each call builds, injects and starts another window, so a test calls it once and keeps the
    // reference.
    SettingsWindow& Window() { return Started(BuildSettingsWindow(*canvas_)); }

    // Finds the row by its type, not by its place in the list. A missing type throws, which fails
    // the test there instead of returning a reference to nothing.
    static UISetting& Row(SettingsWindow& w, TypeUserSetting type) {
        for (const auto& row : w._uiSettings)
            if (row->typeUserSetting() == type) return *row;
        throw std::runtime_error("no row");
    }
    float TimeScale() { return Engine().time().timeScale(); }
    // Long enough for a slide in or out.
    void Slide() { Seconds(0.6); }

    int pauses_ = 0;
    // Counts raises, not paused states: a show and a hide together give 2. events_ belongs to the
    // base class, so it exists before this initialiser runs.
    engine::DisposablePtr pauseHandle_ = events_.pauseGame->SubscribeWithSkip([this] { ++pauses_; });
};

TEST_F(SettingsWindowTest, PausesTheGameExactlyFromShowToHide) {
    SettingsWindow& w = Window();
    EXPECT_EQ(pauses_, 0);
    w.Show();
    EXPECT_EQ(pauses_, 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    // The time scale is already 0 here, so a slide that ran on scaled time would never end.
    Slide();
    EXPECT_TRUE(w.IsShown()) << "the slide runs on real time";
    w.Hide();
    // The second raise and the scale of 1 come from the Hide call itself, before the slide out has
    // run.
    EXPECT_EQ(pauses_, 2);
    EXPECT_EQ(TimeScale(), 1.0f);
    Slide();
    EXPECT_FALSE(w.IsShown());
    // One call sets 0 and one sets 1; setting the same scale again would push the count above 2.
    EXPECT_EQ(PlatformCalls("setTimeScale"), 2u);
}

// pauseGame is a toggle for the camera: a request that changes nothing must not raise it.
struct PauseCase {
    const char* name;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
    std::vector<const char*> calls;  // "show", "hide" or "wait"
    // Expected raises over the whole sequence, one for each show or hide that changes something.
    // An odd number leaves the game paused at scale 0, an even one leaves it running at 1.
    int pauses;
    float timeScale;
};

class SettingsPause : public SettingsWindowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(SettingsPause, OnlyARealShowOrHideTogglesThePause) {
    SettingsWindow& w = Window();
    for (const char* call : GetParam().calls) {
        const std::string c = call;
        // Any word other than "show" and "hide" falls through to the wait.
        if (c == "show") w.Show();
        else if (c == "hide") w.Hide();
        else Slide();
    }
    EXPECT_EQ(pauses_, GetParam().pauses);
    EXPECT_EQ(TimeScale(), GetParam().timeScale);
}

// ShowTwice repeats the request before a frame has run, the second case repeats it after a full
// slide time. Both count one raise, so a window still sliding in already counts as shown.
INSTANTIATE_TEST_SUITE_P(
    Calls, SettingsPause,
    ::testing::Values(PauseCase{"ShowTwice", {"show", "show"}, 1, 0.0f},
                      PauseCase{"ShowTwiceWhileSliding", {"show", "wait", "show"}, 1, 0.0f},
                      PauseCase{"HideWhileHidden", {"hide"}, 0, 1.0f},
                      PauseCase{"HideTwice", {"show", "wait", "hide", "hide"}, 2, 1.0f},
                      PauseCase{"ShowTwiceThenHide", {"show", "show", "wait", "hide", "wait"}, 2, 1.0f},
                      PauseCase{"TwoRounds", {"show", "wait", "hide", "wait", "show", "wait", "hide"}, 4, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToggleCase {
    const char* name;
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
    TypeUserSetting type;
    // The setters share their names with the getters, as in SoundOn(bool). This pointer type makes
    // &UserData::SoundOn pick the const getter without arguments.
    bool (UserData::*read)() const;
};

class SettingsToggle : public SettingsWindowTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingsToggle, ClickingTheRowFlipsTheSavedSettingAndTheRowShowsIt) {
    const ToggleCase& c = GetParam();
    SettingsWindow& w = Window();
    w.Show();
    Slide();
    UISetting& row = Row(w, c.type);
    // Read from the save, so the toggle and the row are compared with the stored value and not
    // with each other.
    const bool before = (userData_.get()->*c.read)();
    EXPECT_EQ(row._indicatorToggle->isOn(), before);
    Click(*row._indicatorToggle);
    EXPECT_EQ((userData_.get()->*c.read)(), !before);
    EXPECT_EQ(row.isEnabled(), !before);
    // Written to the settings record at once.
    EXPECT_NE(Engine().prefs().GetString(UserData::SettingsKey).find("false"), std::string::npos);
    // The second click has to bring the old value back, which a handler that only ever switched
    // the setting off would fail.
    Click(*row._indicatorToggle);
    EXPECT_EQ((userData_.get()->*c.read)(), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsToggle,
                         ::testing::Values(ToggleCase{"Sound", TypeUserSetting::Sound, &UserData::SoundOn},
                                           ToggleCase{"Vibration", TypeUserSetting::Vibro, &UserData::VibrationOn},
                                           ToggleCase{"Effects", TypeUserSetting::Effect, &UserData::EffectOn}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindowTest, TheEffectsRowAlsoSwitchesTheSharedEffectsFlagAndLogsIt) {
    SettingsWindow& w = Window();
    // The handler gets only the type and flips the stored value itself: on to off here, off to on
    // in the second call. The save and the shared flag must agree after each call.
    w.OnSettingChange(TypeUserSetting::Effect);
    EXPECT_FALSE(userData_->EffectOn());
    EXPECT_FALSE(events_.particleEffect->Value());
    EXPECT_TRUE(log_.Contains("False"));
    w.OnSettingChange(TypeUserSetting::Effect);
    EXPECT_TRUE(events_.particleEffect->Value());
    EXPECT_TRUE(log_.Contains("True"));
}

TEST_F(SettingsWindowTest, RowsStartFromTheSave) {
    // Set before Window(), since the rows take their state while the window starts. Vibration is
    // left alone and stays on, which shows that each row reads its own setting.
    userData_->SoundOn(false);
    userData_->EffectOn(false);
    SettingsWindow& w = Window();
    EXPECT_FALSE(Row(w, TypeUserSetting::Sound)._indicatorToggle->isOn());
    EXPECT_TRUE(Row(w, TypeUserSetting::Vibro)._indicatorToggle->isOn());
    EXPECT_FALSE(Row(w, TypeUserSetting::Effect)._indicatorToggle->isOn());
}

struct DeviceCase {
    const char* name;
    friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
    bool mobile;
    engine::DeviceModel model;
    float sensitivity;
    // Expected upper end of the slider; the lower end is 0.01 for every device.
    float max;
};

class SettingsSensitivityByDevice : public SettingsWindowTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(SettingsSensitivityByDevice, AFirstRunTakesTheDevicesDefaultAndRange) {
    const DeviceCase& c = GetParam();
    // Values apart, so each case shows which one it took.
    gameplaySettings_->defaultSensitivityMultiplierPC = 0.5f;
    gameplaySettings_->defaultSensitivityMultiplierMobile = 2.0f;
    gameplaySettings_->defaultSensitivityMultiplierMobileAndroid = 1.5f;
    gameplaySettings_->maxSensitivityMultiplier = 4.0f;
    gameplaySettings_->maxSensitivityAndroidMultiplier = 3.0f;
    Engine().device().isMobilePlatform = c.mobile;
    Engine().device().type = c.mobile ? engine::DeviceType::Handheld : engine::DeviceType::Desktop;
    Engine().device().model = c.model;
    // No sensitivity is stored, so the window falls back to the preset for the device described
    // above.
    SettingsWindow& w = Window();
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), c.sensitivity);
    EXPECT_FLOAT_EQ(w._sensSlider->value(), c.sensitivity);
    EXPECT_FLOAT_EQ(w._sensSlider->minValue(), 0.01f);
    EXPECT_FLOAT_EQ(w._sensSlider->maxValue(), c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SettingsSensitivityByDevice,
    ::testing::Values(DeviceCase{"Desktop", false, engine::DeviceModel::Other, 0.5f, 3.0f},
                      DeviceCase{"IPhone", true, engine::DeviceModel::IPhone, 2.0f, 4.0f},
                      DeviceCase{"IPad", true, engine::DeviceModel::IPad, 2.0f, 4.0f},
                      DeviceCase{"Android", true, engine::DeviceModel::Other, 1.5f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves the device and the presets as the fixture made them, so this pins the default values of
// GameplaySettings itself.
TEST_F(SettingsWindowTest, AFirstRunOnADesktopWithTheShippedPresetsReadsHalfOnARangeUpToThree) {
    SettingsWindow& w = Window();
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 0.5f);
    EXPECT_FLOAT_EQ(w._sensSlider->minValue(), 0.01f);
    EXPECT_FLOAT_EQ(w._sensSlider->maxValue(), 3.0f);
}

TEST_F(SettingsWindowTest, TheSavedSensitivityWinsOverTheDeviceDefault) {
    // 1.25 differs from the default of 0.5 and lies inside the range of 0.01 to 3, so neither the
    // default nor clamping can produce it.
    Engine().prefs().SetFloat("Sensivity", 1.25f);
    Window();
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 1.25f);
}

TEST_F(SettingsWindowTest, TheSliderIsAppliedAndSavedOnlyWhenTheWindowHides) {
    SettingsWindow& w = Window();
    w.Show();
    Slide();
    w._sensSlider->SetValue(2.0f);
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 0.5f) << "the camera keeps its value while the window is open";
    EXPECT_FALSE(Engine().prefs().HasKey("Sensivity"));
    w.Hide();
    // Checked without a slide: the value is published and stored during the Hide call.
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 2.0f);
    EXPECT_FLOAT_EQ(Engine().prefs().GetFloat("Sensivity"), 2.0f);
}

TEST_F(SettingsWindowTest, HidingWithAnUnchangedValueWritesNothing) {
    SettingsWindow& w = Window();
    int changes = 0;
    // The lambda holds a reference to the local counter, so the handle is disposed before the test
    // returns.
    auto handle = events_.sensivity->SubscribeWithoutReplay([&](const float&) { ++changes; });
    w.Show();
    Slide();
    w._sensSlider->SetValue(2.0f);
    // The slider ends where it began. What counts is its value at the hide, not whether it was
    // moved in between.
    w._sensSlider->SetValue(0.5f);
    w.Hide();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Engine().prefs().HasKey("Sensivity"));
    handle->Dispose();
}

TEST_F(SettingsWindowTest, ASavedValueOutsideTheRangeIsNotWrittenBackOnTheFirstHide) {
    Engine().prefs().SetFloat("Sensivity", 9.0f);
    SettingsWindow& w = Window();
    // 9.0 is clamped to the maximum of 3.0 for the camera. The hide then finds 3.0 unchanged, so
    // the stored 9.0 must survive.
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 3.0f);
    w.Show();
    Slide();
    w.Hide();
    EXPECT_FLOAT_EQ(events_.sensivity->Value(), 3.0f);
    EXPECT_FLOAT_EQ(Engine().prefs().GetFloat("Sensivity"), 9.0f) << "nothing written: the player changed nothing";
}

TEST_F(SettingsWindowTest, TheLanguageFlagReachesTheSelectorAfterInjectionAndRisesOnceTheTablesAreRead) {
    Engine().device().language = "tr";
    SettingsWindow& w = Window();
    EXPECT_TRUE(w._selectLanguage->isInited());
    EXPECT_FALSE(events_.onLanguageInited->Value());
    // The tables need more frames than the one Window() runs. The limit of 30 lets a load that
    // never ends fail the next check instead of hanging the test.
    for (int i = 0; i < 30 && !Engine().localization().IsInitialized(); ++i) Frames(1);
    EXPECT_TRUE(events_.onLanguageInited->Value());
    EXPECT_EQ(Engine().localization().SelectedLocale(), "tr");
}

TEST_F(SettingsWindowTest, TheEnglishButtonOnScreenSwitchesTheCaptionsAtOnce) {
    Engine().device().language = "tr";
    SettingsWindow& w = Window();
    // The caption can only be read in Turkish once the tables are loaded, so the wait comes before
    // the window is shown.
    for (int i = 0; i < 30 && !Engine().localization().IsInitialized(); ++i) Frames(1);
    w.Show();
    Slide();
    // The pointer is kept across the switch, so the same text component has to change its caption
    // in place.
    auto* title = w._mainView->transform().Find("Title")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Ayarlar");
    Click(*w._selectLanguage->_buttonEN);
    EXPECT_EQ(Engine().localization().SelectedLocale(), "en");
    EXPECT_EQ(title->text(), "Settings");
}

}  // namespace
