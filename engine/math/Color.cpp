/*
 * Holds the clamped blend, which limits t and leaves the arithmetic to LerpUnclamped, and the fmt
 * output, which hands the four channels to FormatComponents.
 */
#include "engine/math/Color.h"

#include "engine/math/FormatComponents.h"
#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

}  // namespace engine

fmt::format_context::iterator fmt::formatter<engine::Color>::format(const engine::Color& c,
                                                                    fmt::format_context& ctx) const {
    return engine::math_detail::FormatComponents(ctx, {c.r, c.g, c.b, c.a});
}
