#pragma once
// What kind of machine the game runs on, and its screen. Each engine has one of each
// (Engine::device(), Engine::screen()), so two engines never see each other's. The platform layer
// fills them in at start; tests set them to play a phone or a desktop. Not synchronised: main
// thread, before or between frames.

#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// Apple's phones and tablets, which some defaults tell apart from the other handhelds.
enum class DeviceModel { Other, IPhone, IPad };

struct Device {
    DeviceType type = DeviceType::Desktop;
    // A phone or tablet build. The platform reports it apart from `type`, so a test can set the two
    // independently; the pointer tests go by `type`.
    bool isMobilePlatform = false;
    DeviceModel model = DeviceModel::Other;
    // The system language as a two-letter ISO 639-1 code ("en", "ru", "tr"); empty when the
    // platform does not say.
    std::string language{};

    friend bool operator==(const Device&, const Device&) = default;
};

// The window or display the game draws into, in pixels.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    // Sizes below 1 are clamped to 1, so an aspect ratio never divides by zero.
    void SetResolution(int width, int height) noexcept;
    // Dots per inch; 0 when the platform does not report it (headless runs). Negative or not finite
    // values count as not reported.
    float dpi() const noexcept { return dpi_; }
    void SetDpi(float dpi) noexcept;

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = 0.0f;
};

// The language of a POSIX locale name, lower case: "tr_TR.UTF-8" and "tr" read "tr"; empty for
// the C and POSIX locales ("C.UTF-8" too) and names that start with no letters.
std::string LanguageOfLocaleName(std::string_view name);
// The user's language from the environment as the C library orders it (LC_ALL, then LC_MESSAGES,
// then LANG; the first one set wins), for the platform layer to put into Device::language.
std::string SystemLanguage();

}  // namespace engine
