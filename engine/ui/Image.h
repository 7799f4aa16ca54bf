#pragma once
// The least of the HUD's drawn pictures: a tinted image and a raw image. Only the colour (its
// alpha fades the hit marker) and the enabled flag are used so far.
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    Color color = Color::white;
};

class RawImage : public Graphic {
public:
    Color color = Color::white;
};

}  // namespace engine
