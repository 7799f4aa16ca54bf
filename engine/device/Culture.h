#pragma once

// Number-formatting culture of the device: the characters UI texts use for
// the decimal point and digit grouping. The game sets Current() once at start
// from the device locale; code that writes files or ids uses Invariant().
// Not synchronised: change it only on the main thread, before or between frames.

namespace engine {

struct Culture {
    char decimalSeparator = '.';
    char groupSeparator = ',';

    // The culture UI text uses. Starts as the invariant culture.
    static Culture& Current() noexcept;
    // '.' and ',' regardless of the device.
    static const Culture& Invariant() noexcept;

    friend bool operator==(const Culture&, const Culture&) = default;
};

// Swaps Current() for the lifetime of the object (tests, previews).
class ScopedCulture {
public:
    explicit ScopedCulture(const Culture& culture) noexcept : saved_(Culture::Current()) {
        Culture::Current() = culture;
    }
    ~ScopedCulture() { Culture::Current() = saved_; }

    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    Culture saved_;
};

}  // namespace engine
