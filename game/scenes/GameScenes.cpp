#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

void RegisterGameScenes(engine::SceneManager& scenes) {
    // The start scene holds the bootstrap once the shared services exist; for now it is empty.
    scenes.RegisterScene(SceneIndex::Start, "Start", [](engine::Scene&) {});
}
