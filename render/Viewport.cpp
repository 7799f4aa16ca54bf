/*
 * Converts points between window coordinates, screen pixels with Y up and drawable pixels with Y
 * down.
 */
#include "render/Viewport.h"

namespace render {

namespace {
// A window size of zero gives a scale of 1 instead of a division by zero.
float Ratio(int num, int den) { return den > 0 ? static_cast<float>(num) / static_cast<float>(den) : 1.0f; }
}  // namespace

engine::Vector2 Viewport::WindowToScreen(engine::Vector2 windowPoint) const {
    const float sx = Ratio(drawableWidth, windowWidth);
    const float sy = Ratio(drawableHeight, windowHeight);
    // With an 800x600 window on a 1600x1200 drawable, (100, 50) becomes (200, 1100).
    return {windowPoint.x * sx, static_cast<float>(drawableHeight) - windowPoint.y * sy};
}

engine::Vector2 Viewport::ScreenToDrawable(engine::Vector2 screenPoint) const {
    return {screenPoint.x, static_cast<float>(drawableHeight) - screenPoint.y};
}

void Viewport::ScreenRectToDrawable(const engine::Rect& rect, engine::Vector2& topLeft,
                                    engine::Vector2& bottomRight) const {
    // Y flips, so the rectangle's yMax becomes the top edge.
    topLeft = ScreenToDrawable({rect.xMin(), rect.yMax()});
    bottomRight = ScreenToDrawable({rect.xMax(), rect.yMin()});
}

}  // namespace render
