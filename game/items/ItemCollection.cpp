/*
 * Looks items up by id in the catalogue and fills single items and the whole catalogue from preset
 * JSON.
 */
#include "game/items/ItemCollection.h"

#include <algorithm>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

std::shared_ptr<Item> ItemCollection::GetItem(ItemIds id) const {
    // The null test comes first because an empty entry in the list must not be dereferenced.
    const auto it = std::find_if(_items.begin(), _items.end(), [id](const auto& item) { return item && item->id == id; });
    return it == _items.end() ? nullptr : *it;
}

void ReadPreset(const nlohmann::json& j, Item& out) {
    engine::Read(j, "Icon", out.Icon);
    engine::Read(j, "id", out.id);
}

void ReadPreset(const nlohmann::json& j, ItemCollection& out) { preset_json::ReadSharedRecords(j, "_items", out._items); }
