#pragma once

// The craft recipes.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/items/CraftRecipe.h"

class RecipeCollection {
public:
    std::vector<std::shared_ptr<CraftRecipe>> _items;

    // The first recipe whose result is id, or none.
    std::shared_ptr<CraftRecipe> GetItem(ItemIds id) const;
};

void ReadPreset(const nlohmann::json& j, RecipeCollection& out);
