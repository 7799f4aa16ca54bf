#pragma once
// The order in which screen-space canvases are stacked, shared by what draws them and by the event
// system's ray cast, so what a player sees on top is what takes the click.
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class SceneManager;
class Transform;

// A canvas that sorts on its own: a root or overriding Canvas in screen-space overlay mode, or a
// root rectangle without a canvas (which counts as an overlay canvas of sort order 0).
struct SortedCanvas {
    Transform* root = nullptr;
    const Canvas* canvas = nullptr;  // none for a root rectangle without one
    int sortingOrder = 0;
    int order = 0;  // hierarchy order, for ties
};

// Clears `out` and fills it with the enabled sorting canvases on active objects of the loaded
// scenes (the active scene's, then the persistent ones), topmost first: higher sort order, then
// later in the hierarchy. Drawing goes the other way, bottom first. The entries point into the
// scenes: use them before anything is destroyed.
void CollectCanvasesTopmostFirst(SceneManager& scenes, std::vector<SortedCanvas>& out);

// Active in the hierarchy and not marked for destruction.
bool LiveInInterface(const GameObject& go);

// Whether a walk through a canvas's elements stops at `go`, an object below the canvas's root: a
// disabled canvas draws nothing under it, and a canvas that sorts on its own is its own entry.
bool EndsCanvasWalk(const GameObject& go);

}  // namespace engine
