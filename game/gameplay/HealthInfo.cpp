#include "game/gameplay/HealthInfo.h"

#include "engine/core/Ref.h"

void HealthInfo::Init(std::shared_ptr<engine::ReactiveProperty<float>> health) {
    Unsubscribe();
    _healthProperty = std::move(health);
    if (!_healthProperty) return;
    // The property may outlive this component; the handle is disposed on disable and destruction,
    // and the weak check covers a notification racing the end-of-frame free.
    engine::Ref<HealthInfo> self(this);
    _unsubscriber = DisposeOnDestroy(_healthProperty->Subscribe([self](const float& value) {
        if (HealthInfo* info = self.get()) info->Health = value;
    }));
}

void HealthInfo::OnDisable() { Unsubscribe(); }
void HealthInfo::OnDestroy() { Unsubscribe(); }

void HealthInfo::Unsubscribe() {
    if (auto d = std::move(_unsubscriber)) d->Dispose();
    _unsubscriber = nullptr;
}
