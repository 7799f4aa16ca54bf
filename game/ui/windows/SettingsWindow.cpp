/*
 * Runs the settings window's logic between the injected save, the shared events and the engine.
 * Start loads the saved states into the rows and the slider, then listens to them. A row's click
 * goes to OnSettingChange, which flips the save at once, while a slider move only updates
 * _sensToApply until Hide publishes and stores it. Show and Hide work as a pair around the pause
 * toggle and the time scale, so each must act once per real show or hide.
 */
#include "game/ui/windows/SettingsWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/ui/Selectable.h"
#include "game/presets/GameplaySettings.h"
#include "game/sound/SoundManager.h"
#include "game/ui/windows/SelectLanguage.h"
#include "game/ui/windows/UISetting.h"
#include "game/userdata/UserData.h"

namespace {

bool IsAppleHandheld(engine::DeviceModel model) {
    return model == engine::DeviceModel::IPhone || model == engine::DeviceModel::IPad;
}

}  // namespace

void SettingsWindow::Inject(engine::di::Container& container) {
    BaseWindow::Inject(container);
    // Either may stay empty: Gameplay() then falls back to default settings, and the switches
    // neither load nor change any state.
    _gameplaySettings = container.TryResolve<GameplaySettings>();
    _userData = container.TryResolve<UserData>();
}

void SettingsWindow::InjectInnerEntities(engine::di::Container& container) {
    BaseWindow::InjectInnerEntities(container);
    if (SelectLanguage* select = _selectLanguage.get()) select->Init(_events.onLanguageInited);
}

const GameplaySettings& SettingsWindow::Gameplay() const {
    // The fallback is a function-local static, so the returned reference stays valid after the
    // call.
    static const GameplaySettings defaults;
    return _gameplaySettings ? *_gameplaySettings : defaults;
}

// The platform services' answer wins over the engine's device data when they exist. The mobile
// test comes first: a desktop takes the PC value, an iPad the mobile one, and any other mobile
// device the Android one.
float SettingsWindow::DeviceDefaultSensitivity() const {
    const auto* platform = engine::sdk::PlatformServices::TryCurrent();
    const engine::Device& device = gameObject().engine().device();
    const bool mobile = platform ? platform->isMobile() : device.isMobilePlatform;
    const engine::DeviceModel model = platform ? platform->deviceModel() : device.model;
    if (!mobile) return Gameplay().defaultSensitivityMultiplierPC;
    if (IsAppleHandheld(model)) return Gameplay().defaultSensitivityMultiplierMobile;
    return Gameplay().defaultSensitivityMultiplierMobileAndroid;
}

float SettingsWindow::DeviceMaxSensitivity() const {
    const auto* platform = engine::sdk::PlatformServices::TryCurrent();
    const engine::DeviceModel model = platform ? platform->deviceModel() : gameObject().engine().device().model;
    // Desktops take the Android top too.
    return IsAppleHandheld(model) ? Gameplay().maxSensitivityMultiplier : Gameplay().maxSensitivityAndroidMultiplier;
}

void SettingsWindow::Start() {
    // The handles are this window's and are disposed in OnDestroy, so the closures may hold it.
    for (const auto& setting : _uiSettings) {
        UISetting* row = setting.get();
        if (!row) continue;
        // Subscribed before the save is checked, so a row is wired even without one;
        // OnSettingChange then returns at once.
        _settingClicks.push_back(row->OnSettingClick.Add([this](TypeUserSetting type) { OnSettingChange(type); }));
        if (!_userData) continue;
        // TurnSetting moves a toggle without notifying, so loading a state here does not come back
        // through OnSettingChange and flip the save.
        switch (row->typeUserSetting()) {
            case TypeUserSetting::Effect: row->TurnSetting(_userData->EffectOn()); break;
            case TypeUserSetting::Vibro: row->TurnSetting(_userData->VibrationOn()); break;
            case TypeUserSetting::Sound: row->TurnSetting(_userData->SoundOn()); break;
            case TypeUserSetting::Sensivity: break;
        }
    }

    const float sensitivity = gameObject().engine().prefs().GetFloat(SENSITIVITY_KEY, DeviceDefaultSensitivity());
    if (engine::Slider* slider = _sensSlider.get()) {
        // The range has to be in place before the value, because the slider fits the value to it:
        // with a top of 3, a saved 5 would be kept as 3.
        slider->SetRange(Gameplay().minSensitivityMultiplier, DeviceMaxSensitivity());
        slider->SetValueWithoutNotify(sensitivity);
        // What the slider kept: a saved value outside the range must not come back on the first hide.
        _sensToApply = slider->value();
        if (_events.sensivity) _events.sensivity->SetValue(slider->value());
        _sliderChange = slider->onValueChanged.Add([this](float value) { OnSensivityChanged(value); });
    } else {
        // With no slider to limit it, the stored or default value is used as read.
        _sensToApply = sensitivity;
        if (_events.sensivity) _events.sensivity->SetValue(sensitivity);
    }

    BaseWindow::Start();
}

void SettingsWindow::OnDestroy() {
    // These closures hold a raw pointer to the window, so they are released before it goes away.
    for (auto& click : _settingClicks)
        if (click) click->Dispose();
    _settingClicks.clear();
    if (_sliderChange) _sliderChange->Dispose();
    _sliderChange.reset();
    BaseWindow::OnDestroy();
}

void SettingsWindow::RaisePause() {
    if (_events.pauseGame) _events.pauseGame->Notify();
}

void SettingsWindow::SetTimeScale(float scale) {
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->SetTimeScale(scale);
    else gameObject().engine().time().SetTimeScale(scale);
}

float SettingsWindow::Show() {
    // pauseGame is a toggle: a second show must not pause twice.
    if (IsShown()) return BaseWindow::Show();
    RaisePause();
    SetTimeScale(0.0f);
    return BaseWindow::Show();
}

void SettingsWindow::Hide() {
    // Only a hide that really starts undoes the pause.
    if (!IsShown() || HideRunning() || !gameObject().activeInHierarchy()) return BaseWindow::Hide();
    RaisePause();
    // Start publishes the same number it puts in _sensToApply, so an untouched slider compares
    // equal and nothing is written. Dragging from 1.0 to 1.5 and back to 1.0 also saves nothing.
    if (_events.sensivity && _events.sensivity->Value() != _sensToApply) {
        _events.sensivity->SetValue(_sensToApply);
        engine::Prefs& prefs = gameObject().engine().prefs();
        prefs.SetFloat(SENSITIVITY_KEY, _sensToApply);
        prefs.Save();
    }
    // The scale goes back to 1, not to the value before Show, which is not remembered.
    SetTimeScale(1.0f);
    BaseWindow::Hide();
}

// The row passes only its type, so the new state is the opposite of the saved one, not the one the
// row displays. Start puts the two in step.
void SettingsWindow::OnSettingChange(TypeUserSetting type) {
    if (!_userData) return;
    switch (type) {
        case TypeUserSetting::Effect: {
            _userData->EffectOn(!_userData->EffectOn());
            const bool on = _userData->EffectOn();
            if (_events.particleEffect) _events.particleEffect->SetValue(on);
            engine::Log::Info(on ? "True" : "False");
            break;
        }
        case TypeUserSetting::Vibro: _userData->VibrationOn(!_userData->VibrationOn()); break;
        case TypeUserSetting::Sound:
            _userData->SoundOn(!_userData->SoundOn());
            // The save is flipped first, so the sound manager receives the new state.
            if (SoundManager* sound = SoundManager::Instance.get()) sound->TurnOnOffAudio(_userData->SoundOn());
            break;
        case TypeUserSetting::Sensivity: break;
    }
}

void SettingsWindow::OnSensivityChanged(float value) { _sensToApply = value; }
