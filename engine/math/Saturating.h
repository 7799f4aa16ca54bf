#pragma once
// Integer arithmetic that stops at the ends of int instead of wrapping (amounts and currencies).
#include <limits>

namespace engine {

constexpr int SaturateToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

constexpr int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<long long>(a) + b); }
constexpr int SaturatingSub(int a, int b) { return SaturateToInt(static_cast<long long>(a) - b); }

}  // namespace engine
