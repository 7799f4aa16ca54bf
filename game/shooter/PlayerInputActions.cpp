/*
 * Builds the input actions from the embedded JSON and passes their events to receiver objects. The
 * constructor finds each action by name, so a renamed action must change in both places.
 * AddCallbacks lists a receiver and Attach hooks its handlers to the actions; the list entry keeps
 * the connections, which Detach later uses to undo the hooks. Receivers are held as plain
 * pointers, so each must be removed before it is destroyed, unless this object goes first.
 */
#include "game/shooter/PlayerInputActions.h"

#include <algorithm>
#include <array>

namespace {

// Mouse and keyboard for the desktop, the primary touch for phones. Scroll and PointerDelta report
// their current value when enabled; the buttons wait for the next press.
constexpr std::string_view kJson = R"json({
    "name": "PlayerInputActions",
    "maps": [
        {
            "name": "Player",
            "id": "ee311c4d-3c05-4087-bca5-26a7614ba18e",
            "actions": [
                { "name": "Fire", "type": "Button", "id": "70cd189e-f1b3-46d9-afb8-3c4dca039625",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "Reload", "type": "Button", "id": "e2960312-1d8b-4f65-bb67-3788cc5c3bd1",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "AimGrenade", "type": "Button", "id": "72ec8a57-4078-4200-a4f5-1a90582daf4a",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "MedKit", "type": "Button", "id": "18bd01b6-a492-438a-a26c-0e1cc83f48f8",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "Escape", "type": "Button", "id": "66cf36de-bb0c-42ff-a45c-935e9650068d",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "Tab", "type": "Button", "id": "3b164fef-2079-4773-9288-086063ac6585",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false },
                { "name": "Scroll", "type": "Value", "id": "af696715-caef-405f-ad0b-df22a5210c08",
                  "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true },
                { "name": "PointerDelta", "type": "Value", "id": "f36b35b5-81af-4b81-8480-325380bbccbd",
                  "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true },
                { "name": "TouchContact", "type": "Button", "id": "fa2ddc13-0ba5-45bc-bdf7-0b26a9eaf597",
                  "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false }
            ],
            "bindings": [
                { "name": "", "id": "b872affa-8783-4ff8-9d26-af1855327841", "path": "<Mouse>/leftButton",
                  "interactions": "", "processors": "", "groups": "", "action": "Fire",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "56a72f94-c913-4cc4-ac94-7ef4e14b259b", "path": "<Keyboard>/r",
                  "interactions": "", "processors": "", "groups": "", "action": "Reload",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "8863bc00-aa55-4a2c-9bc8-17ccb890892f", "path": "<Keyboard>/g",
                  "interactions": "", "processors": "", "groups": "", "action": "AimGrenade",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "9a792ad4-570a-4846-8f4b-10c99a612b6a", "path": "<Keyboard>/f",
                  "interactions": "", "processors": "", "groups": "", "action": "MedKit",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "979cd605-a93f-4b15-aa1c-8e9ac588d8c2", "path": "<Keyboard>/escape",
                  "interactions": "", "processors": "", "groups": "", "action": "Escape",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "ba55aa34-1617-4ad1-bfe4-378f58189ac1", "path": "<Keyboard>/tab",
                  "interactions": "", "processors": "", "groups": "", "action": "Tab",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "cc54befc-9ae5-4bb0-bac2-74a699b63cb0", "path": "<Mouse>/scroll",
                  "interactions": "", "processors": "", "groups": "", "action": "Scroll",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "9c3badde-99c5-42b2-bdab-aede1d539bc0", "path": "<Mouse>/delta",
                  "interactions": "", "processors": "", "groups": "", "action": "PointerDelta",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "66dc1b69-6685-4266-a5e1-250890e5fd49", "path": "<Touchscreen>/delta",
                  "interactions": "", "processors": "", "groups": "", "action": "PointerDelta",
                  "isComposite": false, "isPartOfComposite": false },
                { "name": "", "id": "a2c21ac0-5f0a-4900-ab0e-59d00a7a40e2", "path": "<Touchscreen>/press",
                  "interactions": "", "processors": "", "groups": "", "action": "TouchContact",
                  "isComposite": false, "isPartOfComposite": false }
            ]
        }
    ],
    "controlSchemes": []
})json";

using Handler = void (PlayerInputActions::IPlayerActions::*)(const engine::CallbackContext&);

}  // namespace

// The view points at a constant with static lifetime, so callers may keep it.
std::string_view PlayerInputActions::Json() { return kJson; }

// Members are initialised in the order the class declares them, whatever the order here. The asset
// must therefore be declared before the map, and the map before the actions, as each lookup uses
// the one before.
PlayerInputActions::PlayerInputActions()
    : asset_(engine::InputActionAsset::FromJson(kJson, "PlayerInputActions")),
      player_(asset_->FindActionMap("Player", true)),
      fire_(player_->FindAction("Fire", true)),
      reload_(player_->FindAction("Reload", true)),
      aimGrenade_(player_->FindAction("AimGrenade", true)),
      medKit_(player_->FindAction("MedKit", true)),
      escape_(player_->FindAction("Escape", true)),
      tab_(player_->FindAction("Tab", true)),
      scroll_(player_->FindAction("Scroll", true)),
      pointerDelta_(player_->FindAction("PointerDelta", true)),
      touchContact_(player_->FindAction("TouchContact", true)) {}

// A destructor's body runs before its members are destroyed, so asset_ is still held while the
// connections are cut.
PlayerInputActions::~PlayerInputActions() {
    for (Receiver& r : playerCallbackInterfaces_) Detach(r);
}

// Disposes the asset alone; the receiver list and its connections stay until they are removed or
// this object is destroyed.
void PlayerInputActions::Dispose() { asset_->Dispose(); }

// Matches by address, so two receivers of the same class are separate entries. The result points
// into the list: use it before the list next changes, since adding or removing entries can move
// the element.
PlayerInputActions::Receiver* PlayerInputActions::FindReceiver(IPlayerActions* instance) {
    auto it = std::find_if(playerCallbackInterfaces_.begin(), playerCallbackInterfaces_.end(),
                           [instance](const Receiver& r) { return r.instance == instance; });
    return it == playerCallbackInterfaces_.end() ? nullptr : &*it;
}

// Pairs each action with its handler. A new action needs a JSON entry, a lookup in the constructor
// and a row here, with the array size raised to match: a size of 10 with nine rows would compile
// and leave a null action for the loop to dereference.
void PlayerInputActions::Attach(Receiver& receiver) {
    const std::array<std::pair<engine::InputAction*, Handler>, 9> table = {{
        {fire_, &IPlayerActions::OnFire},
        {reload_, &IPlayerActions::OnReload},
        {aimGrenade_, &IPlayerActions::OnAimGrenade},
        {medKit_, &IPlayerActions::OnMedKit},
        {escape_, &IPlayerActions::OnEscape},
        {tab_, &IPlayerActions::OnTab},
        {scroll_, &IPlayerActions::OnScroll},
        {pointerDelta_, &IPlayerActions::OnPointerDelta},
        {touchContact_, &IPlayerActions::OnTouchContact},
    }};
    // The pointer is copied out because the handlers outlive this call, while the receiver entry
    // may move when the list grows.
    IPlayerActions* instance = receiver.instance;
    for (const auto& [action, handler] : table) {
        // Both values are captured by copy, since the table is gone once Attach returns and the
        // handler runs on later input.
        auto call = [instance, handler = handler](const engine::CallbackContext& ctx) { (instance->*handler)(ctx); };
        // One handler serves all three phases, so a single button press can call OnFire when it
        // starts, is performed and is canceled; the receiver has to tell them apart by the
        // context. Nine actions with three phases make 27 connections for each receiver.
        receiver.connections.push_back(action->started.Add(call));
        receiver.connections.push_back(action->performed.Add(call));
        receiver.connections.push_back(action->canceled.Add(call));
    }
}

// Clearing the list after disposal makes a second call harmless, as there is nothing left to
// dispose.
void PlayerInputActions::Detach(Receiver& receiver) {
    for (auto& c : receiver.connections) c->Dispose();
    receiver.connections.clear();
}

// A null or already listed receiver is ignored, so adding the same one twice does not double its
// calls.
void PlayerInputActions::PlayerActions::AddCallbacks(IPlayerActions* instance) const {
    if (!instance || wrapper_->FindReceiver(instance)) return;
    wrapper_->playerCallbackInterfaces_.push_back({instance, {}});
    // Attaches through the stored element, not a temporary, so that the connections are kept where
    // Detach will look for them.
    wrapper_->Attach(wrapper_->playerCallbackInterfaces_.back());
}

// Cuts the connections but leaves the entry in the list, so AddCallbacks still counts the receiver
// as present. RemoveCallbacks takes out both.
void PlayerInputActions::PlayerActions::UnregisterCallbacks(IPlayerActions* instance) const {
    if (Receiver* r = wrapper_->FindReceiver(instance)) Detach(*r);
}

void PlayerInputActions::PlayerActions::RemoveCallbacks(IPlayerActions* instance) const {
    Receiver* r = wrapper_->FindReceiver(instance);
    if (!r) return;
    // Goes before the erase, because the entry holds the only handles kept here for cutting the
    // connections.
    Detach(*r);
    std::erase_if(wrapper_->playerCallbackInterfaces_,
                  [instance](const Receiver& x) { return x.instance == instance; });
}

// Leaves this receiver as the only one, or none at all when given null. The list is emptied first,
// so a receiver that was already in it is not skipped as a duplicate but attached afresh: with A
// and B listed, setting B drops both and then adds B again.
void PlayerInputActions::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    for (Receiver& r : wrapper_->playerCallbackInterfaces_) Detach(r);
    wrapper_->playerCallbackInterfaces_.clear();
    AddCallbacks(instance);
}
