#pragma once
// What kind of machine the game runs on, and its screen. The platform layer fills it in at start;
// tests set it to play a phone or a desktop. Not synchronised: main thread, before or between frames.

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct Device {
    DeviceType type = DeviceType::Desktop;
    // A phone or tablet build. The platform reports it apart from `type`, so a test can set the two
    // independently; the pointer tests go by `type`.
    bool isMobilePlatform = false;

    static Device& Current() noexcept;
    // Back to a desktop that is not a mobile platform, and the default screen.
    static void Reset() noexcept;

    friend bool operator==(const Device&, const Device&) = default;
};

// The window or display the game draws into, in pixels.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width() noexcept;
    static int height() noexcept;
    // Sizes below 1 are clamped to 1, so an aspect ratio never divides by zero.
    static void SetResolution(int width, int height) noexcept;
    // Dots per inch; 0 when the platform does not report it (headless runs). Negative or not finite
    // values count as not reported.
    static float dpi() noexcept;
    static void SetDpi(float dpi) noexcept;
};

// Swaps the device (and keeps the screen) for the lifetime of the object; tests use it.
class ScopedDevice {
public:
    explicit ScopedDevice(const Device& device) noexcept;
    ~ScopedDevice();
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

private:
    Device saved_;
    int savedWidth_;
    int savedHeight_;
    float savedDpi_;
};

}  // namespace engine
