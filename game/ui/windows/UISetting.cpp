/*
 * Turns a button press or a toggle flip into OnSettingClick and then records the new state.
 * TurnSetting also serves the window, which sets the row through it without raising the event.
 */
#include "game/ui/windows/UISetting.h"

#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

void UISetting::TurnSetting(bool enable) {
    _enabled = enable;
    if (engine::Toggle* toggle = _indicatorToggle.get(); toggle && toggle->isOn() != enable)
        toggle->SetIsOnWithoutNotify(enable);
}

void UISetting::Start() {
    // The handles are owned by this row, so the closures may hold it.
    if (engine::Button* button = _indicatorButton.get()) {
        DisposeOnDestroy(button->onClick.Add([this] {
            OnSettingClick.Invoke(_typeUserSetting);
            // A button has no state of its own, so the row inverts the one it keeps.
            TurnSetting(!_enabled);
        }));
    }
    if (engine::Toggle* toggle = _indicatorToggle.get()) {
        DisposeOnDestroy(toggle->onValueChanged.Add([this](bool on) {
            OnSettingClick.Invoke(_typeUserSetting);
            TurnSetting(on);
        }));
        TurnSetting(toggle->isOn());
    }
}
