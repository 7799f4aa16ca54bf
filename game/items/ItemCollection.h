#pragma once

// The item catalogue.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/items/Item.h"

class ItemCollection {
public:
    std::vector<std::shared_ptr<Item>> _items;

    // The first item of that id, or none.
    std::shared_ptr<Item> GetItem(ItemIds id) const;
};

void ReadPreset(const nlohmann::json& j, ItemCollection& out);
