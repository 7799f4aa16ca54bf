/*
 * Gathers the sniper scene's view, object pool, container and zoom level into a context and builds
 * a SniperLevelManager from it. The HUD is filled in only when the scene has a GUI view.
 */
#include "game/level/SniperLevelManagerInstaller.h"

#include "game/level/LevelView.h"
#include "game/level/SniperLevelManager.h"
#include "game/ui/GUIView.h"

BaseLevelManager::Ctx SniperLevelManagerInstaller::BuildCtx() {
    BaseLevelManager::Ctx ctx;
    ctx.view = _sniperLevelView;
    ctx.objectPoolSystem = objectPoolSystem();
    ctx.container = sceneContainer();
    ctx.zoomLevel = _events.zoomLevel;
    if (_guiView) FillHud(ctx, _guiView->sniperGameplayCanvas);
    return ctx;
}

std::shared_ptr<BaseLevelManager> SniperLevelManagerInstaller::CreateManager(BaseLevelManager::Ctx ctx) {
    return BaseLevelManager::Create<SniperLevelManager>(std::move(ctx));
}
