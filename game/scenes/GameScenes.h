#pragma once
// The game's scenes by build index, each built by a function of its own. The indexes past the start
// scene are LoadSceneController's constants.
namespace engine {
class SceneManager;
}

namespace SceneIndex {
inline constexpr int Start = 0;
}

// Registers every scene of the game with the engine's scene manager.
void RegisterGameScenes(engine::SceneManager& scenes);
