/*
 * Writes a parenthesised list of floats into an fmt context, passing the output iterator along
 * from write to write; an empty list gives "()".
 */
#include "engine/math/FormatComponents.h"

#include <fmt/format.h>

namespace engine::math_detail {

fmt::format_context::iterator FormatComponents(fmt::format_context& ctx,
                                               std::initializer_list<float> values) {
    auto out = ctx.out();
    *out++ = '(';
    bool first = true;
    for (float v : values) {
        if (!first) out = fmt::format_to(out, ", ");
        first = false;
        fmt::memory_buffer buf;
        // Formatted aside first because only the rounded text shows a negative zero: -0.004
        // becomes "-0.00" and is replaced, -0.006 stays "-0.01".
        fmt::format_to(std::back_inserter(buf), "{:.2f}", v);
        const fmt::string_view text(buf.data(), buf.size());
        if (text == fmt::string_view("-0.00")) {
            out = fmt::format_to(out, "0.00");
        } else {
            out = fmt::format_to(out, "{}", text);
        }
    }
    *out++ = ')';
    return out;
}

}  // namespace engine::math_detail
