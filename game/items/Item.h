#pragma once

// An item asset: its icon and id.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/ItemIds.h"
#include "game/items/ItemCount.h"

class Item {
public:
    std::string Icon;  // sprite name shown for the item
    ItemIds id = ItemIds::None;

    // This item's id with the amount the player currently holds (0 while no item controller runs).
    ::ItemCount ItemCount() const;
};

void ReadPreset(const nlohmann::json& j, Item& out);
