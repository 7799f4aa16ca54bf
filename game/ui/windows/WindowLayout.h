#pragma once

// Small pieces the window builders share: rectangles placed on their parent in reference-canvas
// units, pictures and labels. Every object goes on the interface layer.

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace window_layout {

// A rectangle centred on `position` from its parent's centre.
engine::RectTransform& Rect(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size);
// A rectangle covering its parent.
engine::RectTransform& Stretch(engine::RectTransform& parent, std::string_view name);
engine::Image& Picture(engine::RectTransform& rect, std::string sprite, engine::Color color = engine::Color::white);
// A label showing a string-table entry; it lets the pointer through to what lies under it.
engine::Text& Caption(engine::RectTransform& rect, std::string key, float fontSize);

}  // namespace window_layout
