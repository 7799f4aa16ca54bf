/*
 * Chooses the interface language from the device at start-up and from three buttons afterwards.
 * Init wires the buttons, paints the choice and has ChangeLanguage wait for the localization
 * tables; when they are ready the locale is selected and the shared flag turns true. Once Init is
 * through, a button's choice goes straight to the localization.
 */
#include "game/ui/windows/SelectLanguage.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void SelectLanguage::Init(std::shared_ptr<engine::ReactiveProperty<bool>> onLanguageInited) {
    if (_initCalled) return;
    _initCalled = true;
    _onLanguageInited = std::move(onLanguageInited);

    // The button handles are owned by this component, so the closures may hold it.
    const auto wire = [this](const engine::Ref<engine::Button>& button, int localeID) {
        if (engine::Button* b = button.get()) DisposeOnDestroy(b->onClick.Add([this, localeID] { OnButton(localeID); }));
    };
    wire(_buttonRU, kRussian);
    wire(_buttonEN, kEnglish);
    wire(_buttonTR, kTurkish);

    const int localeID = LocaleForDeviceLanguage(gameObject().engine().device().language);
    Paint(localeID);
    ChangeLanguage(localeID);
    // Set last, because ChangeLanguage takes its waiting branch only while this is false. Set
    // earlier, it would select the locale at once, without asking for the tables or raising
    // _onLanguageInited.
    _inited = true;
}

// The match is exact: "ru" gives Russian, while "ru-RU", "de" or an empty string gives English.
int SelectLanguage::LocaleForDeviceLanguage(const std::string& language) {
    if (language == "ru") return kRussian;
    if (language == "tr") return kTurkish;
    return kEnglish;
}

void SelectLanguage::ChangeLanguage(int localeID) {
    engine::Localization& l10n = gameObject().engine().localization();
    if (_inited) {
        l10n.SelectLocaleByIndex(localeID);
        return;
    }
    if (_active) return;
    _active = true;
    // Asking for the tables starts reading them when nobody has yet.
    l10n.Init();
    // The handle is this component's and is dropped with it, so the wait may hold it.
    _whenInitialized = DisposeOnDestroy(l10n.WhenInitialized([this, localeID] {
        gameObject().engine().localization().SelectLocaleByIndex(localeID);
        _active = false;
        if (_onLanguageInited) _onLanguageInited->SetValue(true);
    }));
}

void SelectLanguage::OnButton(int localeID) {
    ChangeLanguage(localeID);
    Paint(localeID);
}

// Repaints all three images, so the earlier choice loses its highlight without being remembered.
void SelectLanguage::Paint(int localeID) {
    const auto paint = [&](const engine::Ref<engine::Image>& image, int id) {
        if (engine::Image* i = image.get()) i->color = id == localeID ? _colorEnabled : _colorDisabled;
    };
    paint(_imageRU, kRussian);
    paint(_imageEN, kEnglish);
    paint(_imageTR, kTurkish);
}

void SelectLanguage::OnDestroy() {
    // The waiting callback uses this component, so the wait has to end before the component goes
    // away.
    if (_whenInitialized) _whenInitialized->Dispose();
    BaseMonobehaviour::OnDestroy();
}
