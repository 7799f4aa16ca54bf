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
    ownedHandles_.push_back(std::move(handle));
}

CancellationToken Component::destroyCancellationToken() {
    if (!destroyCancellation_) {
        destroyCancellation_ = std::make_unique<CancellationTokenSource>();
        if (released_) destroyCancellation_->Cancel();
    }
    return destroyCancellation_->token();
}

void Component::ReleaseOwned() noexcept {
    released_ = true;
    if (destroyCancellation_) Guarded("a destroy cancellation", [this] { destroyCancellation_->Cancel(); });
    // Until empty: disposing one handle may hand this component another.
    while (!ownedHandles_.empty()) {
        DisposablePtr handle = std::move(ownedHandles_.back());
        ownedHandles_.pop_back();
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
    if (!go.born_ || !go.activeInHierarchy() || IsDestroyed()) return;
    if (value && awoken_ && !enabledState_) {
        enabledState_ = true;
        Guarded("OnEnable", [&] { OnEnable(); });
        if (!started_) go.engine().QueueStart(*this);
    } else if (!value && enabledState_) {
        enabledState_ = false;
        Guarded("OnDisable", [&] { OnDisable(); });
    }
}

}  // namespace engine
