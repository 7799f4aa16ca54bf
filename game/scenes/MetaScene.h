#pragma once
// The menu scene (build index 1). The window manager's meta canvas and its buttons live on the
// persistent interface root; this scene holds only what a person sees behind them: the main camera
// and a backdrop of shapes. Nothing in it changes the game's state.
namespace engine {
class Scene;
}

namespace meta_scene {
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kBackdrop = "Backdrop";
}  // namespace meta_scene

void BuildMetaScene(engine::Scene& scene);
