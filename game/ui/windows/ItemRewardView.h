#pragma once

// One reward line of a result window: the amount and the item's icon over a background.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/items/ItemCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ItemRewardView : public BaseMonobehaviour {
public:
    // Layout data, set by the builder.
    engine::Ref<engine::Text> _value;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _backgroundIcon;

    // The count in kilo format and the item's icon (kept as it is when the item has no asset).
    virtual void SetItem(const ItemCount& itemCount);
    virtual void SetCustomItem(int count, const std::string& icon);
    void SetValue(const std::string& value);
    void ChangeBackgroundColor(engine::Color color);
};
