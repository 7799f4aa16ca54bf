#pragma once
// The sniper scene's level manager in its least form: it says that the sniper level is not playable yet
// and returns to the menu. The sniper level's own work completes it.
#include "game/level/BaseLevelManager.h"

class SniperLevelManager : public BaseLevelManager {
public:
    using BaseLevelManager::BaseLevelManager;

    void Init() override;
};
