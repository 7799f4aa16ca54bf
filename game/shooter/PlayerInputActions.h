#pragma once
// The player's controls: the input asset "PlayerInputActions" with its one map, "Player", read from
// the JSON text in the source file, and a typed view of the map.
//
// Each user creates, enables, disables and disposes its own copy, so several copies live at once;
// each hears the devices on its own. Disposing a copy disables its actions for good.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/rx/Disposable.h"

class PlayerInputActions : public engine::IDisposable {
public:
    // A receiver for every action of the map; its operations get the started, performed and
    // canceled callbacks of their action.
    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnFire(const engine::CallbackContext& context) = 0;
        virtual void OnReload(const engine::CallbackContext& context) = 0;
        virtual void OnAimGrenade(const engine::CallbackContext& context) = 0;
        virtual void OnMedKit(const engine::CallbackContext& context) = 0;
        virtual void OnEscape(const engine::CallbackContext& context) = 0;
        virtual void OnTab(const engine::CallbackContext& context) = 0;
        virtual void OnScroll(const engine::CallbackContext& context) = 0;
        virtual void OnPointerDelta(const engine::CallbackContext& context) = 0;
        virtual void OnTouchContact(const engine::CallbackContext& context) = 0;
    };

    // A light view of the map "Player"; copies refer to the same wrapper.
    class PlayerActions {
    public:
        explicit PlayerActions(PlayerInputActions& wrapper) : wrapper_(&wrapper) {}

        engine::InputAction& Fire() const { return *wrapper_->fire_; }
        engine::InputAction& Reload() const { return *wrapper_->reload_; }
        engine::InputAction& AimGrenade() const { return *wrapper_->aimGrenade_; }
        engine::InputAction& MedKit() const { return *wrapper_->medKit_; }
        engine::InputAction& Escape() const { return *wrapper_->escape_; }
        engine::InputAction& Tab() const { return *wrapper_->tab_; }
        engine::InputAction& Scroll() const { return *wrapper_->scroll_; }
        engine::InputAction& PointerDelta() const { return *wrapper_->pointerDelta_; }
        engine::InputAction& TouchContact() const { return *wrapper_->touchContact_; }

        engine::InputActionMap& Get() const { return *wrapper_->player_; }
        operator engine::InputActionMap&() const { return Get(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }

        // Ignores none and a receiver already registered.
        void AddCallbacks(IPlayerActions* instance) const;
        // Detaches the receiver's operations; it stays registered.
        void UnregisterCallbacks(IPlayerActions* instance) const;
        // Detaches and unregisters a registered receiver.
        void RemoveCallbacks(IPlayerActions* instance) const;
        // Detaches and drops every registered receiver, then adds this one.
        void SetCallbacks(IPlayerActions* instance) const;

    private:
        PlayerInputActions* wrapper_;
    };

    // Builds the asset from the JSON text; throws std::invalid_argument when the map or one of
    // its actions is missing.
    PlayerInputActions();
    ~PlayerInputActions() override;
    PlayerInputActions(const PlayerInputActions&) = delete;
    PlayerInputActions& operator=(const PlayerInputActions&) = delete;

    // The asset's JSON text.
    static std::string_view Json();

    engine::InputActionAsset& asset() const { return *asset_; }
    void Dispose() override;
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }

    // Forwarded to the asset.
    const std::vector<std::string>& controlSchemes() const { return asset_->controlSchemes(); }
    std::vector<const engine::InputBinding*> bindings() const { return asset_->bindings(); }
    bool Contains(const engine::InputAction& action) const { return asset_->Contains(action); }
    std::vector<engine::InputAction*> actions() const { return asset_->actions(); }
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }

    PlayerActions Player() { return PlayerActions(*this); }

private:
    struct Receiver {
        IPlayerActions* instance;
        std::vector<engine::DisposablePtr> connections;
    };
    Receiver* FindReceiver(IPlayerActions* instance);
    void Attach(Receiver& receiver);
    static void Detach(Receiver& receiver);

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* player_;
    engine::InputAction* fire_;
    engine::InputAction* reload_;
    engine::InputAction* aimGrenade_;
    engine::InputAction* medKit_;
    engine::InputAction* escape_;
    engine::InputAction* tab_;
    engine::InputAction* scroll_;
    engine::InputAction* pointerDelta_;
    engine::InputAction* touchContact_;
    std::vector<Receiver> playerCallbackInterfaces_;
};
