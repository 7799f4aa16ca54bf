#pragma once
// A font stand-in for the draw list's tests: every code point is half the font size wide and a run is
// the font size tall, so positions can be worked out by hand.
#include <string_view>

#include "engine/math/Vector2.h"

namespace rendertest {

inline engine::Vector2 FixedWidthMeasure(std::string_view text, float fontSize, bool /*bold*/) {
    int codePoints = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
    return {0.5f * fontSize * static_cast<float>(codePoints), fontSize};
}

}  // namespace rendertest
