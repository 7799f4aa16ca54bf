#pragma once

// A reward row that can grow: after a rewarded ad it counts up to twice its amount, on a headshot
// bonus to the new total, with a short pop of the amount text while it counts.

#include <memory>

#include "engine/math/Color.h"
#include "game/enums/ItemIds.h"
#include "game/ui/windows/ItemRewardView.h"

namespace engine {
class Sequence;
}

class RewardView : public ItemRewardView {
public:
    static constexpr float kPopScale = 1.3f;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kCountSeconds = 0.6f;

    // Layout data, set by the builder.
    engine::Color _startColor = engine::Color::white;
    engine::Color _endColor{1.0f, 0.85f, 0.2f, 1.0f};

    void SetItem(const ItemCount& itemCount) override;
    void SetCustomItem(int count, const std::string& icon) override;

    void SetItemIds(ItemIds itemIds) { _itemIds = itemIds; }
    ItemIds GetItemIds() const { return _itemIds; }

    // Counts from the amount shown to twice that.
    void DoubleCurrencyValue();
    // Counts from the amount shown to bonusValue.
    void AddBonusValue(int bonusValue);

    // The amount the row shows now (mid-count too).
    int count() const { return _count; }

    void OnDestroy() override;

private:
    void CountTo(int target);
    void ShowCount(int count);

    ItemIds _itemIds = ItemIds::None;
    int _count = 0;
    std::shared_ptr<engine::Sequence> _sequence;
};
