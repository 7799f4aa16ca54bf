#pragma once
// The least of the HUD's drawn pictures: a tinted image and a raw image. Only the colour (its
// alpha fades the hit marker) and the enabled flag are used so far.
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class Image : public engine::Graphic {
public:
    engine::Color color = engine::Color::white;
};

class RawImage : public engine::Graphic {
public:
    engine::Color color = engine::Color::white;
};
