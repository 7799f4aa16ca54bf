#include "game/utils/Utils.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

void Utils::ClearTransformChilds(engine::Transform& parent) {
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : parent.children()) children.push_back(&child->gameObject());
    // Last first, so destruction hooks see their earlier siblings still in place.
    const bool playing = parent.gameObject().engine().isPlaying();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (playing) engine::Destroy(*it);
        else engine::DestroyImmediate(*it);
    }
}

void Utils::ForceRebuildLayoutOnNextFrame(engine::RectTransform& transform) {
    engine::Engine& engine = transform.gameObject().engine();
    // Called from inside a frame, the frame stream may still tick this frame; only a later frame counts.
    const int64_t calledInFrame = engine.time().frameCount();
    struct State {
        engine::Ref<engine::RectTransform> rect;
        engine::DisposablePtr subscription;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    state->rect = engine::Ref<engine::RectTransform>(transform);
    // The closure owns the state and the state only a handle to the closure's entry, so ending the
    // subscription frees both; nothing dangles if the rectangle goes first.
    auto subscription = engine.scheduler().EveryUpdate().Subscribe([state, calledInFrame](const int64_t& frame) {
        if (state->done || frame <= calledInFrame) return;
        state->done = true;
        auto self = std::move(state->subscription);
        if (self) self->Dispose();
        if (engine::RectTransform* rect = state->rect.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    });
    if (!state->done) state->subscription = std::move(subscription);
}
