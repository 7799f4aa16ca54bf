/*
 * Fills the drop-down from the weapon collection and rebuilds the stat lines whenever a weapon is
 * chosen. Construct stores the collection and user data, fills the options, attaches the listener
 * and selects index 0; later choices reach SelectWithId through the drop-down. Each selection is
 * announced, checked against the collection, combined with the saved upgrades and written out as
 * one line per entry of kWeaponStatFields. Construct must run first, since SelectWithId throws
 * without its data.
 */
#include "game/ui/hud/TestDropDownView.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/userdata/UserData.h"

// Numbers in the invariant spelling (shortest round trip), whatever the player's language.
const std::array<WeaponStatField, 7> kWeaponStatFields{{
    {"damage", [](const WeaponStats& s) { return fmt::format("{}", s.damage); }},
    {"fireRate", [](const WeaponStats& s) { return fmt::format("{}", s.fireRate); }},
    {"magazineCapacity", [](const WeaponStats& s) { return fmt::format("{}", s.magazineCapacity); }},
    {"bulletCountPerShot", [](const WeaponStats& s) { return fmt::format("{}", s.bulletCountPerShot); }},
    {"reloadTime", [](const WeaponStats& s) { return fmt::format("{}", s.reloadTime); }},
    {"recoilPower", [](const WeaponStats& s) { return fmt::format("{}", s.recoilPower); }},
    {"criticalMultiplier", [](const WeaponStats& s) { return fmt::format("{}", s.criticalMultiplier); }},
}};

std::string TestDropDownView::StatLine(const WeaponStatField& field, const WeaponStats& stats) {
    return fmt::format("{}: {}", field.name, field.text(stats));
}

void TestDropDownView::Construct(std::shared_ptr<WeaponPresetCollection> weaponPresetCollection,
                                 std::shared_ptr<UserData> userData) {
    _weaponPresetCollection = std::move(weaponPresetCollection);
    _userData = std::move(userData);
    engine::Dropdown* dropdown = _dropdown.get();
    if (dropdown) {
        dropdown->ClearOptions();
        std::vector<std::string> names;
        // A null preset still gets an option, with an empty name, so that option numbers keep
        // matching positions in the collection.
        if (_weaponPresetCollection)
            for (const auto& preset : _weaponPresetCollection->WeaponPresets()) names.push_back(preset ? preset->weaponName : "");
        dropdown->AddOptions(names);
        if (!_dropdownListener) _dropdownListener = DisposeOnDestroy(std::make_shared<engine::SerialDisposable>());
        // The serial holder drops the earlier listener when given a new one, so a repeated
        // Construct does not make one choice select twice.
        _dropdownListener->Set(dropdown->onValueChanged.Add([this](int index) { SelectWithId(index); }));
    }
    // Called directly, so the first weapon is announced and listed without waiting for a change in
    // the drop-down. An empty collection throws here.
    SelectWithId(0);
}

void TestDropDownView::SelectWithId(int index) {
    OnSelectedWeaponWithId->Notify(index);
    if (!_weaponPresetCollection || !_userData)
        throw std::logic_error("TestDropDownView: SelectWithId before Construct");
    const auto& presets = _weaponPresetCollection->WeaponPresets();
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number. A
    // null entry counts as no weapon.
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size() || !presets[static_cast<std::size_t>(index)])
        throw std::out_of_range(fmt::format("TestDropDownView: no weapon preset at index {} of {} in the collection",
                                            index, presets.size()));
    const WeaponPresetSO& preset = *presets[static_cast<std::size_t>(index)];
    const WeaponStats stats = preset.GetWeaponStats(_userData->GetWeaponData(preset.id())->weaponUpgradeData);

    engine::Transform* parent = testStatsParent.get();
    // Without a parent for the lines the weapon is still announced; only the list is left out.
    if (!parent) return;
    // Walks a copy of the child list, so destroying the old lines cannot disturb the loop.
    for (engine::Transform* child : parent->children().ToVector()) engine::Destroy(&child->gameObject());
    if (!testStatViewPrefab.build) return;
    float y = 0.0f;
    for (const WeaponStatField& field : kWeaponStatFields) {
        engine::GameObject& line = engine::Instantiate(testStatViewPrefab, parent);
        if (auto* rect = line.GetComponent<engine::RectTransform>()) {
            // Keeps the prefab's x. The first line sits at 0 and the seventh at -240.
            rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
            y -= kStatLineHeight;
        }
        if (TestStatView* view = line.GetComponent<TestStatView>())
            if (engine::Text* label = view->tmp.get()) label->SetText(StatLine(field, stats));
    }
}
