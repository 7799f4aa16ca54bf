#pragma once

// An amount of one item: reward lists, prices and recipes are lists of these. Passed by value.

#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/enums/ItemIds.h"

class Item;

struct ItemCount {
    int Count = 0;
    ItemIds Id = ItemIds::None;

    ItemCount() = default;
    ItemCount(ItemIds id, int count) : Count(count), Id(id) {}

    // The item asset of Id, looked up once through the program's item controller and cached; none
    // while no controller runs (and then nothing is cached, so a later call looks again).
    std::shared_ptr<const Item> GetItem() const;

private:
    mutable std::shared_ptr<const Item> _item;
};

void ReadPreset(const nlohmann::json& j, ItemCount& out);

// How ItemCount and Item reach the program's item controller: the controller installs its catalogue
// lookup and the player's amounts while it is the one controller. A hook rather than an include, so
// these records (read with every preset) do not depend on the save.
struct ItemSource {
    std::function<std::shared_ptr<const Item>(ItemIds)> getItem;
    std::function<int(ItemIds)> userAmount;
};
void SetItemSource(ItemSource source);  // an empty source uninstalls
