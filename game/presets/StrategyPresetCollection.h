#pragma once

// Every strategy preset, found by id.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/presets/StrategyPresetSO.h"

class StrategyPresetCollection {
public:
    std::vector<std::shared_ptr<StrategyPresetSO>> _strategyPreset;

    // The first preset with that id; throws "Can't find unit preset by type: <id>" (the message is
    // shared with the unit collection) when there is none.
    std::shared_ptr<StrategyPresetSO> GetPreset(int id) const;
    // For each id in order, every preset with that id in array order; unknown ids are skipped and a
    // repeated id adds its presets again.
    std::vector<std::shared_ptr<StrategyPresetSO>> GetPresetList(const std::vector<int>& idList) const;
    // The first preset with that id, or none.
    std::shared_ptr<StrategyPresetSO> FindPreset(int id) const;
};

void ReadPreset(const nlohmann::json& j, StrategyPresetCollection& out);
