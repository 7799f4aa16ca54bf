#pragma once
// The campaign scene's installer: the campaign level manager over the scene's LevelView and the
// gameplay canvas's HUD.
#include "engine/core/Ref.h"
#include "game/level/LevelInstaller.h"

class LevelView;

class LevelManagerInstaller : public LevelInstaller {
public:
    engine::Ref<LevelView> _levelView;  // set by the scene builder

protected:
    // Injects the view's follow target.
    void InstallBindings(engine::di::Container& container) override;
    BaseLevelManager::Ctx BuildCtx() override;
    std::shared_ptr<BaseLevelManager> CreateManager(BaseLevelManager::Ctx ctx) override;
};
