#pragma once
// The part of a level's scenery its file shapes (ground under the path, cover at the hide points).
// An environment's template carries one on its root; the campaign manager hands it the level's
// record once the template is instantiated, and the scenery goes with the holder it sits under.
#include "engine/core/Component.h"
#include "game/presets/LevelRecords.h"

class LevelEnvironment : public engine::Component {
public:
    virtual void Build(const BaseLevelHolder& level) = 0;
};
