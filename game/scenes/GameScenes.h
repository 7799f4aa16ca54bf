#pragma once
// The game's scenes by build index, each built by a function of its own. The indexes past the start
// scene are LoadSceneController's constants.
#include <memory>

namespace engine {
class SceneManager;
namespace di {
class Container;
}
}  // namespace engine

namespace SceneIndex {
inline constexpr int Start = 0;
}

// Registers every scene of the game with the engine's scene manager. The level scenes get their
// contents only with a project container (the bootstrap's), which their installers build on;
// without one they stay empty.
void RegisterGameScenes(engine::SceneManager& scenes,
                        std::shared_ptr<engine::di::Container> projectContainer = nullptr);
