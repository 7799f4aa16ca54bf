/*
 * Groups input actions into maps and maps into an asset, and builds such an asset from JSON.
 * FromJson first reads the text into plain records, then creates each map and lets BuildMap check
 * the records and add actions before bindings, so errors can name the member at fault. Ownership
 * runs downwards through unique_ptr, while raw back pointers lead from action to map and from map
 * to asset. Enable, Disable and Dispose pass down the same chain, and a disposed flag on a map or
 * asset bars later enabling.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/data/Json.h"

namespace engine {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Ids are compared as written, with or without the braces some tools put around them.
bool SameId(std::string_view id, std::string_view asked) {
    // An action or map without an id must not match by id, or a lookup of "" or "{}" would find
    // the first such one. The size test below also guards front() and back() against empty text;
    // "{12ab}" is compared as "12ab".
    if (id.empty()) return false;
    if (asked.size() >= 2 && asked.front() == '{' && asked.back() == '}') asked = asked.substr(1, asked.size() - 2);
    return SameText(id, asked);
}

// ---- The file's records ----------------------------------------------------

struct ActionRecord {
    // Types stay text here so that BuildMap can reject an unknown one with its position. The type
    // starts as Value, unlike AddAction, whose default is Button.
    std::string name, type = "Value", id, expectedControlType, processors, interactions;
    bool initialStateCheck = false;
};
struct BindingRecord {
    std::string name, id, path, interactions, processors, groups, action;
    // These flags are read so that BuildMap can refuse composites instead of treating their
    // entries as ordinary bindings.
    bool isComposite = false, isPartOfComposite = false;
};
struct MapRecord {
    std::string name, id;
    std::vector<ActionRecord> actions;
    std::vector<BindingRecord> bindings;
};
struct SchemeRecord {
    std::string name;
};
struct AssetRecord {
    std::string name;
    std::vector<MapRecord> maps;
    std::vector<SchemeRecord> controlSchemes;
};

// nlohmann::json finds the from_json overloads by argument-dependent lookup, so they have to stay
// in the same namespace as the records.
void from_json(const nlohmann::json& j, ActionRecord& r) {
    ReadRequired(j, "name", r.name);
    Read(j, "type", r.type);
    Read(j, "id", r.id);
    Read(j, "expectedControlType", r.expectedControlType);
    Read(j, "processors", r.processors);
    Read(j, "interactions", r.interactions);
    Read(j, "initialStateCheck", r.initialStateCheck);
}

void from_json(const nlohmann::json& j, BindingRecord& r) {
    Read(j, "name", r.name);
    Read(j, "id", r.id);
    ReadRequired(j, "path", r.path);
    Read(j, "interactions", r.interactions);
    Read(j, "processors", r.processors);
    Read(j, "groups", r.groups);
    ReadRequired(j, "action", r.action);
    Read(j, "isComposite", r.isComposite);
    Read(j, "isPartOfComposite", r.isPartOfComposite);
}

void from_json(const nlohmann::json& j, MapRecord& r) {
    ReadRequired(j, "name", r.name);
    Read(j, "id", r.id);
    Read(j, "actions", r.actions);
    Read(j, "bindings", r.bindings);
}

void from_json(const nlohmann::json& j, SchemeRecord& r) { ReadRequired(j, "name", r.name); }

void from_json(const nlohmann::json& j, AssetRecord& r) {
    Read(j, "name", r.name);
    Read(j, "maps", r.maps);
    Read(j, "controlSchemes", r.controlSchemes);
}

// Builds the position shown in errors: map 1, "actions", index 2 and field "type" give
// "maps[1].actions[2].type". Without a field the entry itself is named, as for composites, where
// no single field is to blame.
std::string Member(std::size_t map, const char* list, std::size_t index, const char* field = nullptr) {
    std::string m = "maps[" + std::to_string(map) + "]." + list + "[" + std::to_string(index) + "]";
    if (field) m += std::string(".") + field;
    return m;
}

// Actions go in before bindings because each binding looks up its action, wherever the file lists
// it. A throw leaves the map partly filled, so the caller has to discard it, as FromJson does with
// the whole asset.
void BuildMap(InputActionMap& map, const MapRecord& record, std::size_t m) {
    for (std::size_t a = 0; a < record.actions.size(); ++a) {
        const ActionRecord& r = record.actions[a];
        InputActionType type{};
        if (!TryParse(r.type, type))
            throw DataError("unknown action type '" + r.type + "' (Button, Value or PassThrough)",
                            Member(m, "actions", a, "type"));
        InputControlType expected{};
        if (!TryParse(r.expectedControlType, expected))
            throw DataError("unknown control type '" + r.expectedControlType + "' (Button, Vector2 or empty)",
                            Member(m, "actions", a, "expectedControlType"));
        if (!r.interactions.empty())
            throw DataError("interactions are not supported", Member(m, "actions", a, "interactions"));
        if (!r.processors.empty())
            throw DataError("processors are not supported", Member(m, "actions", a, "processors"));
        // Tested ahead of AddAction, whose std::invalid_argument would carry no position and would
        // pass FromJson's handler. FindAction also compares ids, so a name equal to an earlier
        // action's id is refused too.
        if (map.FindAction(r.name))
            throw DataError("a second action '" + r.name + "'", Member(m, "actions", a, "name"));
        map.AddAction(r.name, type, expected, r.initialStateCheck, r.id);
    }
    for (std::size_t b = 0; b < record.bindings.size(); ++b) {
        const BindingRecord& r = record.bindings[b];
        if (r.isComposite || r.isPartOfComposite)
            throw DataError("composite bindings are not supported", Member(m, "bindings", b));
        if (!r.interactions.empty())
            throw DataError("interactions are not supported", Member(m, "bindings", b, "interactions"));
        if (!r.processors.empty())
            throw DataError("processors are not supported", Member(m, "bindings", b, "processors"));
        // The reference may be the action's name or its id, and it is searched in this map only.
        InputAction* action = map.FindAction(r.action);
        if (!action)
            throw DataError("no action '" + r.action + "' in map '" + map.name() + "'",
                            Member(m, "bindings", b, "action"));
        // AddBinding knows the action but not the place in the file, so its path error is turned
        // into one that carries the member.
        try {
            action->AddBinding(r.path, r.id, r.name);
        } catch (const InputPathError& e) {
            throw DataError(e.what(), Member(m, "bindings", b, "path"));
        }
    }
}

}  // namespace

// ---- Maps ------------------------------------------------------------------

InputActionMap::InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}
InputActionMap::~InputActionMap() = default;

// Uniqueness is checked for the name only, against both names and ids already present. With a
// shared id, FindAction returns the action added first.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type, InputControlType expectedControlType,
                                       bool initialStateCheck, std::string id) {
    if (FindAction(name))
        throw std::invalid_argument("InputActionMap '" + name_ + "' already has an action '" + name + "'");
    // Each action has its own allocation, so the returned reference stays valid when actions_
    // grows.
    auto action = std::make_unique<InputAction>(std::move(name), type, expectedControlType, initialStateCheck);
    action->SetId(std::move(id));
    // InputAction::Enable uses this pointer to refuse once the map is disposed, even when called
    // on the action directly.
    action->map_ = this;
    actions_.push_back(std::move(action));
    return *actions_.back();
}

// Name and id are tried action by action, so an earlier action's id wins over a later action's
// name.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_)
        if (SameText(a->name(), nameOrId) || SameId(a->id(), nameOrId)) return a.get();
    if (throwIfNotFound)
        throw std::invalid_argument("no action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
    return nullptr;
}

// The pointers lead into the actions' own vectors; adding a binding to an action can move its
// bindings and leave them dangling.
std::vector<const InputBinding*> InputActionMap::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& a : actions_)
        for (const InputBinding& b : a->bindings()) out.push_back(&b);
    return out;
}

void InputActionMap::Enable() {
    if (disposed_) throw std::logic_error("InputActionMap '" + name_ + "' was disposed");
    for (const auto& a : actions_) a->Enable();
}

// Canceled handlers run inside this loop for actions in progress, so actions_ must not change
// until it ends.
void InputActionMap::Disable() {
    for (const auto& a : actions_) a->Disable();
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

// The flag is set first, so a canceled handler that tries to enable an action again gets
// std::logic_error. The actions themselves live on until the map is destroyed, and pointers to
// them stay valid.
void InputActionMap::Dispose() {
    disposed_ = true;
    Disable();
}

// ---- Assets ----------------------------------------------------------------

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

// ReadDocument is given the source name directly; errors from the build below know only the
// member, and the catch adds the source. On any throw the unique_ptr drops the half-built asset,
// so callers get a complete one or none.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view sourceName) {
    AssetRecord record;
    ReadDocument(text, sourceName, record);
    auto asset = std::make_unique<InputActionAsset>(record.name);
    for (const SchemeRecord& s : record.controlSchemes) asset->controlSchemes_.push_back(s.name);
    try {
        for (std::size_t m = 0; m < record.maps.size(); ++m) {
            const MapRecord& r = record.maps[m];
            // Checked here so that a repeated name becomes a DataError with its position before
            // AddActionMap would throw std::invalid_argument.
            if (asset->FindActionMap(r.name))
                throw DataError("a second map '" + r.name + "'", "maps[" + std::to_string(m) + "].name");
            BuildMap(asset->AddActionMap(r.name, r.id), r, m);
        }
    } catch (const DataError& e) {
        throw e.From(sourceName);
    }
    return asset;
}

// Maps are allocated one by one, so references returned earlier survive growth of maps_. The back
// pointer set here is what Contains compares.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    if (FindActionMap(name))
        throw std::invalid_argument("InputActionAsset '" + name_ + "' already has a map '" + name + "'");
    auto map = std::make_unique<InputActionMap>(std::move(name), std::move(id));
    map->asset_ = this;
    maps_.push_back(std::move(map));
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& m : maps_)
        if (SameText(m->name(), nameOrId) || SameId(m->id(), nameOrId)) return m.get();
    if (throwIfNotFound)
        throw std::invalid_argument("no action map '" + std::string(nameOrId) + "' in '" + name_ + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // The first slash splits the text: "Player/Fire" looks for "Fire" in "Player", and "A/B/C" for
    // "B/C" in "A". Either part may be an id. If the map or action is missing there is no search
    // of other maps, so an action whose own name has a slash is found only with its map in front.
    if (const auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        if (const InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound) throw std::invalid_argument("no action '" + std::string(nameOrId) + "' in '" + name_ + "'");
    return nullptr;
}

// Compares identity, not names: an equally named action of another asset is not contained, nor is
// a free-standing one, which has no map.
bool InputActionAsset::Contains(const InputAction& action) const {
    return action.actionMap() && action.actionMap()->asset() == this;
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

std::vector<const InputBinding*> InputActionAsset::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& m : maps_)
        for (const InputBinding* b : m->bindings()) out.push_back(b);
    return out;
}

// The non-empty fields must all match, and the mask's action field is not consulted; a mask with
// path, id and name empty matches the first binding there is. The index counts within the found
// action: if Fire has two bindings and Jump one, Jump's gives 0, whereas its place in bindings()
// would be 2.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    for (InputAction* a : actions()) {
        const auto& list = a->bindings();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const InputBinding& b = list[i];
            if (!mask.path.empty() && !SameText(mask.path, b.path)) continue;
            // The mask goes second because SameId strips braces from its second argument only.
            if (!mask.id.empty() && !SameId(b.id, mask.id)) continue;
            if (!mask.name.empty() && !SameText(mask.name, b.name)) continue;
            action = a;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A map disposed on its own makes this throw midway; the maps before it are enabled by then and
// those after it are not reached.
void InputActionAsset::Enable() {
    if (disposed_) throw std::logic_error("InputActionAsset '" + name_ + "' was disposed");
    for (const auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_) m->Disable();
}

// One enabled action in one map is enough, so true does not mean that the whole asset is on.
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// Setting the flag first makes the asset refuse Enable while handlers run. An action that a
// handler enables in a map not yet reached is disabled again when the loop gets there.
void InputActionAsset::Dispose() {
    disposed_ = true;
    for (const auto& m : maps_) m->Dispose();
}

}  // namespace engine
