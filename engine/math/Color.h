/*
 * A small value type whose operators work on all four channels, alpha included, and leave results
 * unclamped, so sums and scaled colours can leave the nominal range. Equality is built on
 * subtraction and tolerates rounding noise. Nearly everything is constexpr; the clamped Lerp and
 * the fmt output live in the source file.
 */
#pragma once
// Linear RGBA colour, components nominally in [0,1].
#include <fmt/core.h>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default Color is therefore opaque black, not the transparent Color::clear.
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // values follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color clear;  // transparent black

    // All four channels, alpha included; t clamped to [0,1].
    static Color Lerp(Color from, Color to, float t);
    // t outside 0..1 extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Tint: channel by channel.
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scales alpha too.
    friend constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, Color c) { return c * s; }
    friend constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
    // Approximate, like the vectors: the RGBA difference is shorter than 1e-5.
    friend constexpr bool operator==(Color x, Color y) {
        const Color d = x - y;
        // Compares the squared length with 1e-5 squared, which needs no square root and so stays
        // constexpr. Channels 0.001 apart give 1e-6 and count as different.
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine

// Prints "(r, g, b, a)" with two decimals.
template <>
struct fmt::formatter<engine::Color> {
    // Consumes no format spec, so only plain "{}" works; fmt rejects something like "{:.3f}".
    constexpr auto parse(fmt::format_parse_context& ctx) -> decltype(ctx.begin()) { return ctx.begin(); }
    fmt::format_context::iterator format(const engine::Color& c, fmt::format_context& ctx) const;
};
