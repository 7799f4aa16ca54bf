#pragma once
// The game's sprites have no pictures: the interface names them ("icon_close", "crosshair", ...) and
// the front end draws each icon as a few flat shapes in its own colours, tinted by the image's colour,
// so a button reads as what it does. A sprite that is not an icon (panels, buttons, bars) stays a
// plain rectangle of the image's colour.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace render {

// One shape of an icon, in the unit square of the image's rectangle (0,0 top-left, 1,1 bottom-right).
struct IconPart {
    enum class Kind {
        Rect,        // from `a` to `b`
        Disc,        // centre `a`, radius `r` (a fraction of the rectangle's smaller side)
        Ring,        // centre `a`, radii `r` (outer) and `inner`
        Line,        // from `a` to `b`, `r` thick (a fraction of the smaller side)
        Triangle,    // `a`, `b`, `c`
        Surround,    // everything of the rectangle outside a disc of centre `a` and radius `r`
    };
    Kind kind = Kind::Rect;
    engine::Vector2 a{}, b{}, c{};
    float r = 0.0f;
    float inner = 0.0f;
    engine::Color color = engine::Color::white;  // multiplied by the image's colour
};

// The shapes of a sprite's icon, or none when the sprite draws as a plain rectangle.
const std::vector<IconPart>* SpriteIcon(std::string_view sprite);

}  // namespace render
