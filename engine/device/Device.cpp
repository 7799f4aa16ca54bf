#include "engine/device/Device.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 0.0f;
};

ScreenSize& CurrentScreen() noexcept {
    static ScreenSize size;
    return size;
}
}  // namespace

Device& Device::Current() noexcept {
    static Device current;
    return current;
}

void Device::Reset() noexcept {
    Current() = Device{};
    CurrentScreen() = ScreenSize{};
}

int Screen::width() noexcept { return CurrentScreen().width; }
int Screen::height() noexcept { return CurrentScreen().height; }

void Screen::SetResolution(int width, int height) noexcept {
    CurrentScreen().width = std::max(width, 1);
    CurrentScreen().height = std::max(height, 1);
}

float Screen::dpi() noexcept { return CurrentScreen().dpi; }

void Screen::SetDpi(float dpi) noexcept { CurrentScreen().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

ScopedDevice::ScopedDevice(const Device& device) noexcept
    : saved_(Device::Current()), savedWidth_(Screen::width()), savedHeight_(Screen::height()), savedDpi_(Screen::dpi()) {
    Device::Current() = device;
}

ScopedDevice::~ScopedDevice() {
    Device::Current() = saved_;
    Screen::SetResolution(savedWidth_, savedHeight_);
    Screen::SetDpi(savedDpi_);
}

}  // namespace engine
