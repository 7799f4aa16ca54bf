/*
 * Edits and reads a line's points and blends its look along its length. Access by index passes
 * through CheckIndex, which logs a bad index and lets the caller carry on.
 */
#include "engine/particles/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// The NaN test comes first because std::max(0.0f, NaN) gives 0, which would wipe the width. A
// width of -2 becomes 0.
float Width(float w, float current) { return std::isnan(w) ? current : std::max(0.0f, w); }
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), Vector3::zero);
}

bool LineRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::Error("LineRenderer.{}: index {} is out of bounds (positionCount {}) on '{}'", what, index, positionCount(),
               name());
    return false;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (CheckIndex(index, "SetPosition")) positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (!CheckIndex(index, "GetPosition")) return Vector3::zero;
    return positions_[static_cast<std::size_t>(index)];
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    // In local mode a bad index gives the object's own origin, since the zero fallback is
    // transformed too.
    return useWorldSpace_ ? p : transform().TransformPoint(p);
}

void LineRenderer::SetStartWidth(float w) { startWidth_ = Width(w, startWidth_); }
void LineRenderer::SetEndWidth(float w) { endWidth_ = Width(w, endWidth_); }

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }

float LineRenderer::WidthAt(float t) const {
    // std::clamp passes NaN through, hence the separate test. With widths 1 and 3, t = 0.25 gives
    // 1.5.
    const float u = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    return startWidth_ + (endWidth_ - startWidth_) * u;
}

}  // namespace engine
