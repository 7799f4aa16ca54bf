#pragma once

// General helpers for interface lists and layouts, and for promises settled from several places.

#include <exception>
#include <type_traits>
#include <utility>

#include "engine/promise/Promise.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class Utils {
public:
    Utils() = delete;

    // Destroys every direct child's scene object, last child first. While playing the engine removes
    // them at the end of the frame (they are no longer enumerated as children from now on, but stay
    // readable until then); outside play mode they go at once.
    static void ClearTransformChilds(engine::Transform& parent);

    // Rebuilds the rectangle's layout once, in the update of the next frame, for texts whose size is
    // known only after they were laid out. Not cancellable; nothing happens if the rectangle is
    // destroyed before then.
    static void ForceRebuildLayoutOnNextFrame(engine::RectTransform& transform);

    // Settle the promise only while it is pending; a settled one is left as it is and no handler
    // runs. For promises that a finish and a cancel path may both try to settle.
    static void ResolveOnce(engine::Promise<>& p) {
        if (p.CurState() == engine::PromiseState::Pending) p.Resolve();
    }
    template <class T>
    static void ResolveOnce(engine::Promise<T>& p, std::type_identity_t<T> value) {
        if (p.CurState() == engine::PromiseState::Pending) p.Resolve(std::move(value));
    }
    template <class T>
    static void RejectOnce(engine::Promise<T>& p, std::exception_ptr e) {
        if (p.CurState() == engine::PromiseState::Pending) p.Reject(std::move(e));
    }
};
