#pragma once
// Layout passes on demand. Layout components (groups, fitters) subscribe to the rectangle's
// layoutRebuilt; this raises it.
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    LayoutRebuilder() = delete;

    // Runs the rectangle's layout now instead of waiting for the next layout pass. A throwing
    // layout hook propagates to the caller.
    static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
};

}  // namespace engine
