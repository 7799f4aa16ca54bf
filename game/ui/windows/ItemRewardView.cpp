/*
 * Writes an amount, an icon and a background tint into the UI parts that are assigned, and skips a
 * part that is not.
 */
#include "game/ui/windows/ItemRewardView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "game/utils/TextFormatting.h"

void ItemRewardView::SetItem(const ItemCount& itemCount) {
    if (engine::Text* value = _value.get()) value->SetText(TextFormatting::ToKiloFormat(itemCount.Count));
    if (engine::Image* icon = _icon.get())
        if (const auto item = itemCount.GetItem()) icon->sprite = item->Icon;
}

// Uses the icon string as the sprite without an item lookup, so the old icon is replaced each
// time, unlike in SetItem when the item is missing.
void ItemRewardView::SetCustomItem(int count, const std::string& icon) {
    if (engine::Text* value = _value.get()) value->SetText(TextFormatting::ToKiloFormat(count));
    if (engine::Image* image = _icon.get()) image->sprite = icon;
}

void ItemRewardView::SetValue(const std::string& value) {
    if (engine::Text* text = _value.get()) text->SetText(value);
}

void ItemRewardView::ChangeBackgroundColor(engine::Color color) {
    if (engine::Image* background = _backgroundIcon.get()) background->color = color;
}
