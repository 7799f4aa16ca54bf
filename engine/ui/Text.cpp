/*
 * Negative font sizes become 0; NaN and infinity keep the old size.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::SetFontSize(float size) { fontSize_ = std::isfinite(size) ? std::max(0.0f, size) : fontSize_; }

}  // namespace engine
