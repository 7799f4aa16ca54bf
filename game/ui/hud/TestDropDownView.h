#pragma once
// The test range's weapon picker: a drop-down of the arsenal's weapons and, under it, one line per
// stat of the chosen weapon at its saved upgrade levels. The test range listens to
// OnSelectedWeaponWithId to arm the player.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"
#include "game/weapon/WeaponPresetSO.h"

namespace engine {
class Dropdown;
class Text;
class Transform;
}  // namespace engine
class UserData;
class WeaponPresetCollection;

class TestStatView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Text> tmp;
};

// The stats record's fields in declaration order, each with its value as text.
struct WeaponStatField {
    std::string_view name;
    std::string (*text)(const WeaponStats&);
};
extern const std::array<WeaponStatField, 7> kWeaponStatFields;

class TestDropDownView : public BaseMonobehaviour {
public:
    // Height of one stat line; each line sits under the one before.
    static constexpr float kStatLineHeight = 40.0f;

    engine::Ref<engine::Dropdown> _dropdown;
    engine::Prefab testStatViewPrefab;  // builds a TestStatView on its root
    engine::Ref<engine::Transform> testStatsParent;
    std::shared_ptr<ReactiveEvent<int>> OnSelectedWeaponWithId = std::make_shared<ReactiveEvent<int>>();

    // Injection: one option per arsenal weapon, in order, then the first one selected.
    void Construct(std::shared_ptr<WeaponPresetCollection> weaponPresetCollection, std::shared_ptr<UserData> userData);
    // Announces the weapon and lists its stats. An index past the arsenal throws with a message.
    void SelectWithId(int index);

    // "damage: 12.5"
    static std::string StatLine(const WeaponStatField& field, const WeaponStats& stats);

private:
    std::shared_ptr<WeaponPresetCollection> _weaponPresetCollection;
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<engine::SerialDisposable> _dropdownListener;
};
