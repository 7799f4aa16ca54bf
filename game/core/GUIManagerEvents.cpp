/*
 * Builds the events record in one place, giving each member its own newly allocated object, so no
 * pointer in the returned record is null.
 */
#include "game/core/GUIManagerEvents.h"

namespace {

// The event starts with a default value, which Subscribe replays at once; a listener that must
// wait for a real Notify needs SubscribeWithSkip.
template <class... Ts>
GUIManagerEvents::Signal<Ts...> NewSignal() {
    return std::make_shared<ReactiveEvent<Ts...>>();
}

// T is deduced from the argument, so float members need 0.0f: a plain 0 would make an int property
// that does not convert.
template <class T>
GUIManagerEvents::Value<T> NewValue(T initial) {
    return std::make_shared<engine::ReactiveProperty<T>>(initial);
}

}  // namespace

GUIManagerEvents GUIManagerEvents::Create() {
    GUIManagerEvents e;
    e.toggleBackground = NewSignal<bool>();
    e.showWin = NewSignal<>();
    e.onLanguageInited = NewValue(false);
    e.showLose = NewSignal<>();
    e.onWindowHidden = NewSignal<engine::Ref<BaseWindow>>();
    e.onWindowShow = NewSignal<engine::Ref<BaseWindow>>();
    e.onTouch = NewSignal<bool>();
    e.onScope = NewSignal<bool>();
    e.onGrenade = NewSignal<bool>();
    e.normolizedHealth = NewValue(0.0f);
    e.zoomLevel = NewValue(0.0f);
    e.onReload = NewSignal<>();
    e.onChangedAmmo = NewSignal<int>();
    e.sceneLoadedEvent = NewSignal<int>();
    e.skipAdCurrency = NewValue(0);
    e.softCurrency = NewValue(0);
    e.hardCurrency = NewValue(0);
    e.companyLevel = NewValue(0);
    e.rewardIndex = NewValue(0);
    e.farmIndex = NewValue(0);
    e.deltaPower = NewValue(0);
    e.counterAfterBuyWeapon = NewValue(0);
    e.sensivity = NewValue(2.0f);
    e.particleEffect = NewValue(true);
    e.showAd = NewSignal<>();
    e.onMedKit = NewSignal<>();
    e.pauseGame = NewSignal<>();
    return e;
}
