#pragma once
// Authoring marker of one ally in a hand-built scene. Level files carry allies as records, so the
// game reads none of it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/presets/StrategyPresetSO.h"
#include "game/presets/UnitPreset.h"

class AllyPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::Transform> standPoint;
    bool helmet = false;
    bool sit = false;
    std::shared_ptr<UnitPreset> unitPreset;
    std::vector<std::shared_ptr<StrategyPresetSO>> strategyPresets;
};
