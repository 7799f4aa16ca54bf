#pragma once
// Drawn pictures: an image of a named sprite, tinted, optionally filled part way (bars, cooldown
// rings), and a raw image that shows a texture, such as a camera's render texture, by slot name.
// Both are plain state the front end draws and tests read.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Color color = Color::white;
    std::string sprite;  // the sprite's name; empty draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner the fill starts from, per method
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The filled part, 0..1; only a Filled image shows it.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1; a value that is not a number is ignored

private:
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
public:
    Color color = Color::white;
    std::string texture;  // the texture's slot name, such as a render texture's; empty draws nothing
};

}  // namespace engine
