#pragma once

// The settings window: sound, vibration and hit effects on and off, the look sensitivity and the
// interface language. While it is shown the game is paused: it raises pauseGame and sets the time
// scale to 0 when it really shows, and undoes both when it really hides. The sensitivity the slider
// picks is applied (and saved) only when the window hides, and only when it changed.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/ui/SavedSettings.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/TypeUserSetting.h"

namespace engine {
class Slider;
}

class GameplaySettings;
class SelectLanguage;
class UISetting;
class UserData;

class SettingsWindow : public BaseWindow {
public:
    static constexpr const char* SENSITIVITY_KEY = kLookSensitivityKey;

    // Layout data, set by the builder.
    std::vector<engine::Ref<UISetting>> _uiSettings;
    engine::Ref<SelectLanguage> _selectLanguage;
    engine::Ref<engine::Slider> _sensSlider;

    // The slider's latest value, applied when the window hides.
    float _sensToApply = 0.0f;

    // Supplied by the container.
    std::shared_ptr<GameplaySettings> _gameplaySettings;
    std::shared_ptr<UserData> _userData;

    void Start() override;
    void OnDestroy() override;
    float Show() override;
    void Hide() override;
    void Inject(engine::di::Container& container) override;
    // Hands the language selector the shared language flag, which exists only once injected.
    void InjectInnerEntities(engine::di::Container& container) override;

    void OnSettingChange(TypeUserSetting type);
    void OnSensivityChanged(float value);

    // The default sensitivity and the slider's top for the device the game runs on.
    float DeviceDefaultSensitivity() const;
    float DeviceMaxSensitivity() const;

private:
    void SetTimeScale(float scale);
    void RaisePause();
    const GameplaySettings& Gameplay() const;

    std::vector<engine::DisposablePtr> _settingClicks;
    engine::DisposablePtr _sliderChange;
};
