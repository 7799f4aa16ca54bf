/*
 * Wires up the campaign scene: InstallBindings injects the follow target, BuildCtx gathers what
 * the level manager works with, and CreateManager builds a LevelManager from that context. Without
 * a GUI view the HUD and the grenade button are left out of the context.
 */
#include "game/level/LevelManagerInstaller.h"

#include "game/level/LevelManager.h"
#include "game/level/LevelView.h"
#include "game/shooter/FollowTarget.h"
#include "game/ui/GUIView.h"
#include "game/ui/controls/GrenadeButton.h"

namespace {
// Injects an object that takes injection; one that takes none is left as it is.
template <class T>
void InjectIfInjectable(T& object, engine::di::Container& container) {
    if constexpr (requires { object.Inject(container); }) object.Inject(container);
}
}  // namespace

void LevelManagerInstaller::InstallBindings(engine::di::Container& container) {
    if (_levelView && _levelView->followTarget) InjectIfInjectable(*_levelView->followTarget, container);
}

BaseLevelManager::Ctx LevelManagerInstaller::BuildCtx() {
    BaseLevelManager::Ctx ctx;
    ctx.view = _levelView;
    ctx.objectPoolSystem = objectPoolSystem();
    ctx.container = sceneContainer();
    if (_guiView) {
        FillHud(ctx, _guiView->gameplayCanvas);
        // The true argument takes in hidden children, so a button that starts out hidden is still
        // found.
        if (_guiView->gameplayCanvas) ctx.grenadeButton = _guiView->gameplayCanvas->GetComponentInChildren<GrenadeButton>(true);
    }
    return ctx;
}

std::shared_ptr<BaseLevelManager> LevelManagerInstaller::CreateManager(BaseLevelManager::Ctx ctx) {
    return BaseLevelManager::Create<LevelManager>(std::move(ctx));
}
