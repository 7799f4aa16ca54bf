#pragma once

// One switch row of the settings window: a button or a toggle that reports which setting the player
// flipped. The row only shows the state; the window changes the save and sets the row back through
// TurnSetting.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/rx/SubscriberList.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/ui/windows/TypeUserSetting.h"

namespace engine {
class Button;
class Image;
class Toggle;
}  // namespace engine

class UISetting : public BaseMonobehaviour {
public:
    // Layout data, set by the builder.
    TypeUserSetting _typeUserSetting = TypeUserSetting::Sound;
    engine::Ref<engine::Button> _indicatorButton;  // optional
    engine::Ref<engine::Toggle> _indicatorToggle;  // optional
    engine::Ref<engine::Image> _indicatorImage;    // kept for the layout; not read
    engine::Color _onColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color _offColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Raised with the row's type when the player flips it, before the row shows the new state.
    engine::Delegate<TypeUserSetting> OnSettingClick;

    TypeUserSetting typeUserSetting() const { return _typeUserSetting; }
    bool isEnabled() const { return _enabled; }

    // Shows the state; a toggle showing the other one is set without notifying.
    void TurnSetting(bool enable);

    void Start() override;

private:
    bool _enabled = false;
};
