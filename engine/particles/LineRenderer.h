#pragma once
// A line through a list of points, for laser sights and throw previews. Logical: headless runs keep the
// points and the look; the window front end draws it. Switched on and off through `enabled`.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class LineRenderer : public Component {
public:
    // Points are world positions, or local to the object's transform when false.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
    // Joins the last point back to the first.
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts as 0.
    void SetPositionCount(int count);
    // An index outside 0..positionCount-1 logs an error and changes nothing (reads give zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces every point; the count follows.
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The point in world space whatever useWorldSpace says.
    Vector3 GetWorldPosition(int index) const;

    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w);  // at least 0
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w);    // at least 0

    // Colour and width at t along the line (0 at the first point, 1 at the last; clamped).
    Color ColorAt(float t) const;
    float WidthAt(float t) const;

private:
    bool CheckIndex(int index, const char* what) const;

    std::vector<Vector3> positions_{Vector3::zero, Vector3::forward};
    Color startColor_ = Color::white;
    Color endColor_ = Color::white;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace engine
