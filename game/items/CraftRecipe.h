#pragma once

// A craft recipe: what it makes, how many, and what it takes.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/items/ItemCount.h"

class CraftRecipe {
public:
    ItemIds _resultItem = ItemIds::None;
    int _resultCount = 1;
    std::vector<ItemCount> _requiredItems;

    ItemIds ResultItem() const { return _resultItem; }
    int ResultCount() const { return _resultCount; }
    const std::vector<ItemCount>& RequiredItems() const { return _requiredItems; }
};

void ReadPreset(const nlohmann::json& j, CraftRecipe& out);
