#pragma once
// The boss scene's installer: the boss level manager over the scene's view, the gameplay canvas's
// HUD and the interface's boss health bar.
#include "engine/core/Ref.h"
#include "game/level/LevelInstaller.h"

class BaseLevelView;

class BossLevelManagerInstaller : public LevelInstaller {
public:
    engine::Ref<BaseLevelView> _flyBossLevelView;  // set by the scene builder

protected:
    BaseLevelManager::Ctx BuildCtx() override;
    std::shared_ptr<BaseLevelManager> CreateManager(BaseLevelManager::Ctx ctx) override;
};
