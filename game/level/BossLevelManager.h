#pragma once
// The boss scene's level manager in its least form: it says that the boss level is not playable yet
// and returns to the menu. The boss level's own work completes it.
#include "game/level/BaseLevelManager.h"

class BossLevelManager : public BaseLevelManager {
public:
    using BaseLevelManager::BaseLevelManager;

    void Init() override;
};
