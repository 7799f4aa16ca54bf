/*
 * Looks after what a component owns and switches it on and off. Handles and the cancellation
 * source sit in a block made on first need; release cancels the token, then disposes the handles
 * from the newest back.
 */
#include "engine/core/Component.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() { ReleaseOwned(); }

void Component::Own(DisposablePtr handle) {
    if (!handle) return;
    if (released_) {
        handle->Dispose();
        return;
    }
    if (!owned_) owned_ = std::make_unique<Owned>();
    owned_->handles.push_back(std::move(handle));
}

CancellationToken Component::destroyCancellationToken() {
    if (!owned_) owned_ = std::make_unique<Owned>();
    if (!owned_->cancellation) {
        owned_->cancellation = std::make_unique<CancellationTokenSource>();
        // A source first asked for after release is canceled before its token goes out, so late
        // waits don't hang on.
        if (released_) owned_->cancellation->Cancel();
    }
    return owned_->cancellation->token();
}

void Component::ReleaseOwned() noexcept {
    // Set first, so a handle given to Own from a cancellation callback or a Dispose goes at once.
    // A second call, as from the destructor, finds no handles left.
    released_ = true;
    if (!owned_) return;
    if (auto& cancellation = owned_->cancellation) Guarded("a destroy cancellation", [&] { cancellation->Cancel(); });
    // Until empty: disposing one handle may hand this component another.
    auto& handles = owned_->handles;
    while (!handles.empty()) {
        DisposablePtr handle = std::move(handles.back());
        handles.pop_back();
        Guarded("DisposeOnDestroy", [&] { handle->Dispose(); });
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject& go = *gameObject_;
    // Comes before the early return, so the lists follow the flag even when no hook is called.
    go.engine().hookLists().Refresh(*this);
    if (!go.born_ || !go.activeInHierarchy() || IsDestroyed()) return;
    if (value && awoken_ && !enabledState_) {
        // Set before the hook, so an OnEnable that disables its own component still gets its
        // OnDisable.
        enabledState_ = true;
        Guarded("OnEnable", [&] { OnEnable(); });
        if (!started_) go.engine().QueueStart(*this);
    } else if (!value && enabledState_) {
        enabledState_ = false;
        Guarded("OnDisable", [&] { OnDisable(); });
    }
}

}  // namespace engine
