/*
 * Runs the base start-up, logs a warning, then leaves for the level selection.
 */
#include "game/level/SniperLevelManager.h"

#include "engine/log/Log.h"

void SniperLevelManager::Init() {
    BaseLevelManager::Init();
    engine::Log::Warning("[SniperLevelManager] the sniper level is not playable yet; back to the menu");
    LoadLevelSelection();
}
