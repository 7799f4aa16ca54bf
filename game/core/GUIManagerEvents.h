#pragma once

// The shared events record of the window manager (GUIManager::Events), on its own so that the
// areas below the interface can take it without including the interface.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/ReactiveEvent.h"

class BaseWindow;

// The signals and values through which the interface, the levels, the player, the save and the
// settings talk without holding each other. The bootstrap creates them once; everyone else gets a
// copy, and every copy shares the same objects, which live for the whole run.
// A signal notifies on every Notify and replays its last value to Subscribe; a reactive value
// notifies only on a change.
struct GUIManagerEvents {
    template <class... Ts>
    using Signal = std::shared_ptr<ReactiveEvent<Ts...>>;
    template <class T>
    using Value = std::shared_ptr<engine::ReactiveProperty<T>>;

    Signal<bool> toggleBackground;  // loading background; true on every scene switch
    Signal<> showWin;               // level managers, on a win
    Value<bool> onLanguageInited;   // language selector, once the locale is applied
    Signal<> showLose;              // the player's death, the sniper level
    Signal<engine::Ref<BaseWindow>> onWindowHidden;  // the window manager, after a window finished hiding
    Signal<engine::Ref<BaseWindow>> onWindowShow;    // the window manager, after a window finished showing
    Signal<bool> onTouch;           // desktop input handler
    Signal<bool> onScope;           // sniper scope, true while zoomed in
    Signal<bool> onGrenade;         // nothing raises it; stays false
    Value<float> normolizedHealth;  // unused; stays 0
    Value<float> zoomLevel;         // scope slider
    Signal<> onReload;              // reload button, input handler, a new level step
    Signal<int> onChangedAmmo;      // the weapon
    Signal<int> sceneLoadedEvent;   // scene loader, with the loaded scene's index
    Value<int> skipAdCurrency;
    Value<int> softCurrency;
    Value<int> hardCurrency;
    Value<int> companyLevel;        // campaign level; the save sets 1 or more at once
    Value<int> rewardIndex;
    Value<int> farmIndex;
    Value<int> deltaPower;          // weapon power minus level power, at level start
    Value<int> counterAfterBuyWeapon;
    Value<float> sensivity;         // settings window; read by the follow camera
    Value<bool> particleEffect;     // settings window
    Signal<> showAd;                // win and lose windows, after a rewarded ad
    Signal<> onMedKit;              // HUD medkit button, input handler
    Signal<> pauseGame;             // settings window, when it shows and when it hides

    // The one place the record is made, with its initial values.
    static GUIManagerEvents Create();
};
