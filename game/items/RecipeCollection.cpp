/*
 * Finds craft recipes by the item they produce, and fills single recipes and the whole collection
 * from preset JSON.
 */
#include "game/items/RecipeCollection.h"

#include <algorithm>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

std::shared_ptr<CraftRecipe> RecipeCollection::GetItem(ItemIds id) const {
    // The search compares the recipe's product, not its ingredients, and the null test keeps empty
    // entries from being dereferenced.
    const auto it = std::find_if(_items.begin(), _items.end(),
                                 [id](const auto& recipe) { return recipe && recipe->_resultItem == id; });
    return it == _items.end() ? nullptr : *it;
}

void ReadPreset(const nlohmann::json& j, CraftRecipe& out) {
    engine::Read(j, "_resultItem", out._resultItem);
    engine::Read(j, "_resultCount", out._resultCount);
    preset_json::ReadRecords(j, "_requiredItems", out._requiredItems);
}

void ReadPreset(const nlohmann::json& j, RecipeCollection& out) {
    preset_json::ReadSharedRecords(j, "_items", out._items);
}
