/*
 * Gathers the boss scene's view, pool, container and interface parts into one context, from which
 * the manager is then created.
 */
#include "game/level/BossLevelManagerInstaller.h"

#include "game/level/BossLevelManager.h"
#include "game/level/LevelView.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/GrenadeButton.h"

BaseLevelManager::Ctx BossLevelManagerInstaller::BuildCtx() {
    BaseLevelManager::Ctx ctx;
    ctx.view = _flyBossLevelView;
    ctx.objectPoolSystem = objectPoolSystem();
    ctx.container = sceneContainer();
    if (_guiView) {
        FillHud(ctx, _guiView->gameplayCanvas);
        // The canvas is tested again because the null check inside FillHud does not cover this
        // lookup.
        if (_guiView->gameplayCanvas) ctx.grenadeButton = _guiView->gameplayCanvas->GetComponentInChildren<GrenadeButton>(true);
        ctx.bossHealth = _guiView->bossHealth;
    }
    return ctx;
}

std::shared_ptr<BaseLevelManager> BossLevelManagerInstaller::CreateManager(BaseLevelManager::Ctx ctx) {
    return BaseLevelManager::Create<BossLevelManager>(std::move(ctx));
}
