#include "engine/device/Device.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetResolution(int width, int height) noexcept {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Screen::SetDpi(float dpi) noexcept { dpi_ = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

}  // namespace engine
