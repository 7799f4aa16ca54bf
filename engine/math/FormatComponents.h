#pragma once
// Shared by the math types' fmt formatters; not part of the public math headers.
#include <fmt/core.h>

#include <initializer_list>

namespace engine::math_detail {

// Writes "(a, b, ...)" with two decimals. Values that round to zero print as 0.00, never -0.00,
// so log lines do not flicker with the sign of rounding noise.
fmt::format_context::iterator FormatComponents(fmt::format_context& ctx,
                                               std::initializer_list<float> values);

}  // namespace engine::math_detail
