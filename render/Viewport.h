#pragma once
// The window's two sizes and the one place where the engine's screen (pixels, origin bottom-left,
// y up) meets the window's (origin top-left, y down): pointer positions come in as window
// coordinates, which SDL gives in points that may differ from the drawable's pixels on a high-density
// display; drawing goes out in drawable pixels.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace render {

struct Viewport {
    int windowWidth = 1280;    // SDL's window size, in the units of its mouse events
    int windowHeight = 720;
    int drawableWidth = 1280;  // the GL drawable, in pixels: the engine's Screen size
    int drawableHeight = 720;

    // A mouse position from SDL to engine screen pixels.
    engine::Vector2 WindowToScreen(engine::Vector2 windowPoint) const;
    // An engine screen point to drawable pixels from the top-left (where the UI is painted).
    engine::Vector2 ScreenToDrawable(engine::Vector2 screenPoint) const;
    // An engine screen rectangle to drawable pixels: its top-left and bottom-right corners.
    void ScreenRectToDrawable(const engine::Rect& rect, engine::Vector2& topLeft, engine::Vector2& bottomRight) const;
    float aspect() const { return drawableHeight > 0 ? static_cast<float>(drawableWidth) / drawableHeight : 1.0f; }
};

}  // namespace render
