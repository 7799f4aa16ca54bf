#pragma once
// Canvases and canvas groups.
//
// A Canvas is the root of a drawn interface tree. A screen-space overlay canvas on a root object
// covers the screen: its rectangle is the screen divided by the scale factor, so layouts are
// authored on the reference resolution (1920x1080, or 1080x1920 on a portrait phone) and scaled to
// fit: the factor is the smaller of screen/reference on the two axes, so the whole reference canvas
// stays on screen. Without a reference resolution one unit is one pixel. A world-space canvas
// (the enemies' health bars) is placed by its own rectangle and takes no pointer.
//
// Canvases draw, and so take the pointer, in sort order: a higher sortingOrder is on top, and among
// equals the later one in the hierarchy. A canvas under another canvas is part of it unless it
// overrides sorting, in which case it sorts on its own sortingOrder. A disabled canvas draws nothing
// under it (nested override canvases included).
//
// A CanvasGroup fades and gates everything under it: alpha multiplies down the tree, interactable
// and blocksRaycasts hold only if every enabled group from the object up allows them, stopping
// after a group that ignores its parents' groups.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    static constexpr Vector2 kLandscapeReference{1920.0f, 1080.0f};
    static constexpr Vector2 kPortraitReference{1080.0f, 1920.0f};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The resolution layouts are authored on; none keeps one unit per pixel.
    std::optional<Vector2> referenceResolution;

    // Screen pixels per canvas unit; 1 without a reference resolution or for a degenerate one.
    float scaleFactor() const;
    // Whether it sorts on its own (a root canvas, or one that overrides sorting).
    bool isRootOrOverride() const;
    // The canvas this one is drawn as part of: itself when it sorts on its own.
    const Canvas& sortingCanvas() const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alphas over the object, 1 without groups.
    static float AlphaOf(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine
