#pragma once
// The sniper scene's installer: the sniper level manager over the scene's LevelView, the sniper
// canvas's HUD and the shared zoom level. It hands over no grenade button and no boss health bar.
#include "engine/core/Ref.h"
#include "game/level/LevelInstaller.h"

class LevelView;

class SniperLevelManagerInstaller : public LevelInstaller {
public:
    engine::Ref<LevelView> _sniperLevelView;  // set by the scene builder

protected:
    BaseLevelManager::Ctx BuildCtx() override;
    std::shared_ptr<BaseLevelManager> CreateManager(BaseLevelManager::Ctx ctx) override;
};
