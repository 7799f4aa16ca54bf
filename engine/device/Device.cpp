#include "engine/device/Device.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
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
    CurrentScreen() = ScreenSize{std::max(width, 1), std::max(height, 1)};
}

ScopedDevice::ScopedDevice(const Device& device) noexcept
    : saved_(Device::Current()), savedWidth_(Screen::width()), savedHeight_(Screen::height()) {
    Device::Current() = device;
}

ScopedDevice::~ScopedDevice() {
    Device::Current() = saved_;
    Screen::SetResolution(savedWidth_, savedHeight_);
}

}  // namespace engine
