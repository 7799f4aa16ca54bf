#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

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
