#pragma once
// A currency amount on the menu (icon and amount in kilo format) that follows a shared value.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CurrencyPlateView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Text> _value;
    engine::Ref<engine::Image> _icon;

    // Shows the value at once and on every change, for as long as the plate lives. None does nothing.
    void SetReactiveProperty(const std::shared_ptr<engine::ReactiveProperty<int>>& value);

    void OnDestroy() override;

private:
    engine::DisposablePtr _subscription;
};
