#pragma once
// Action maps and the asset that holds them, built in code or read from JSON:
//
//     { "name": "Controls", "controlSchemes": [],
//       "maps": [ { "name": "Player", "id": "...",
//                   "actions":  [ { "name": "Fire", "type": "Button", "id": "...",
//                                   "expectedControlType": "Button", "initialStateCheck": false } ],
//                   "bindings": [ { "path": "<Mouse>/leftButton", "action": "Fire", "id": "..." } ] } ] }
//
// Reading throws engine::DataError naming the source and the member ("maps[0].bindings[3].path")
// for a bad path, an unknown type, a binding to a missing action, or a feature not supported here
// (composites, interactions, processors).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
public:
    explicit InputActionMap(std::string name, std::string id = {});
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }

    // Throws std::invalid_argument for a name already in the map.
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           InputControlType expectedControlType = InputControlType::Any, bool initialStateCheck = false,
                           std::string id = {});
    // By name (without regard to case) or id ("{...}" or bare). None when absent, or
    // std::invalid_argument when asked to throw.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    std::vector<const InputBinding*> bindings() const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool enabled() const;
    // Disables every action for good: enabling one afterwards throws std::logic_error.
    void Dispose();
    bool disposed() const { return disposed_; }

private:
    friend class InputActionAsset;

    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool disposed_ = false;
};

class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = {});
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text,
                                                      std::string_view sourceName = "input actions");

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    const std::vector<std::string>& controlSchemes() const { return controlSchemes_; }

    // Throws std::invalid_argument for a name already in the asset.
    InputActionMap& AddActionMap(std::string name, std::string id = {});
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action's name in any map (the first map that has it), or an action's id.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    // Every action, map by map.
    std::vector<InputAction*> actions() const;
    std::vector<const InputBinding*> bindings() const;
    // The index, within its action, of the first binding matching the mask's non-empty path, id
    // and name; -1 and no action when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    bool enabled() const;
    void Dispose();
    bool disposed() const { return disposed_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<std::string> controlSchemes_;
    bool disposed_ = false;
};

}  // namespace engine
