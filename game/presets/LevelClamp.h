#pragma once

// Shared by the collections addressed by campaign level.

#include <string_view>

namespace preset_access {

// index brought into 0 .. count - 1; the first clamp of a collection logs a warning (flag kept by it).
int ClampIndexOnce(int index, int count, std::string_view collection, bool& warned);

}  // namespace preset_access
