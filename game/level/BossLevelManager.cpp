/*
 * Runs the base setup first, then logs a warning and asks for the menu.
 */
#include "game/level/BossLevelManager.h"

#include "engine/log/Log.h"

void BossLevelManager::Init() {
    BaseLevelManager::Init();
    engine::Log::Warning("[BossLevelManager] the boss level is not playable yet; back to the menu");
    LoadLevelSelection();
}
