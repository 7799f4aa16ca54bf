#pragma once

// The language buttons of the settings window, and the choice of the interface language at start-up
// from the device's language. The choice is not saved: every run starts from the device language.
//
// Locale indexes follow the string tables' list of locales: 0 Russian, 1 English, 2 Turkish.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class SelectLanguage : public BaseMonobehaviour {
public:
    static constexpr int kRussian = 0;
    static constexpr int kEnglish = 1;
    static constexpr int kTurkish = 2;

    // Layout data, set by the builder.
    engine::Color _colorEnabled = engine::Color::white;
    engine::Color _colorDisabled{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Ref<engine::Button> _buttonEN;
    engine::Ref<engine::Image> _imageEN;
    engine::Ref<engine::Button> _buttonRU;
    engine::Ref<engine::Image> _imageRU;
    engine::Ref<engine::Button> _buttonTR;
    engine::Ref<engine::Image> _imageTR;

    // Once: keeps the flag raised when the first language is applied, wires the buttons and picks the
    // language from the device. Later calls do nothing.
    void Init(std::shared_ptr<engine::ReactiveProperty<bool>> onLanguageInited);
    // Once initialised, selects the locale at once; before that (the start-up choice) it waits for the
    // string tables, then selects it and raises the flag.
    void ChangeLanguage(int localeID);

    // The locale index a device language picks: Russian and Turkish have their own, anything else
    // reads English.
    static int LocaleForDeviceLanguage(const std::string& language);

    bool isInited() const { return _inited; }
    bool isWaiting() const { return _active; }

    void OnDestroy() override;

private:
    void OnButton(int localeID);
    void Paint(int localeID);

    bool _active = false;  // waiting for the string tables
    bool _inited = false;
    bool _initCalled = false;
    std::shared_ptr<engine::ReactiveProperty<bool>> _onLanguageInited;
    engine::DisposablePtr _whenInitialized;
};
