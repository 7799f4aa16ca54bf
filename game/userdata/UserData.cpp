/*
 * Keeps the player's progress, settings and tutorial flags in memory and writes each as its own
 * JSON text to the engine's preferences. Init fills in defaults, replaces them with saved records,
 * adds weapons the save lacks, pushes six balances and indices to shared reactive values, and only
 * then subscribes to them. From there a change of a shared value is copied into the progress
 * record and saved, while the item, weapon, settings and tutorial methods edit a record directly
 * and save it themselves.
 */
#include "game/userdata/UserData.h"

#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/userdata/UserDataJson.h"
#include "game/weapon/WeaponPresetSO.h"

namespace {

int Key(ItemIds id) { return static_cast<int>(id); }

}  // namespace

UserData::UserData(Ctx ctx) : _ctx(std::move(ctx)) {}

std::shared_ptr<UserData> UserData::Create(Ctx ctx) {
    if (!ctx.weaponCollection || !ctx.softCurrency || !ctx.hardCurrency || !ctx.skipAdCurrency ||
        !ctx.companyLevel || !ctx.farmIndex || !ctx.rewardIndex)
        throw std::invalid_argument("UserData::Ctx needs the weapon collection and the six shared values");
    // Init runs only once a shared pointer owns the object, because Bind and RegisterCommands call
    // shared_from_this, which has no owner to return inside a constructor.
    std::shared_ptr<UserData> self(new UserData(std::move(ctx)));
    self->Init();
    return self;
}

void UserData::Init() {
    // Defaults come first: LoadRecord leaves a record untouched when its text is absent or
    // unreadable.
    InitFirstData();
    LoadRecord(ProgressKey, progressData);
    LoadRecord(SettingsKey, settingsData);
    LoadRecord(TutorialKey, tutorialData);
    // An old or partial save lacks weapons and upgrade stats that this build ships.
    MergeCollectionWeapons();

    PushSharedValues();
    // Later changes only: the current values were just pushed and need no write.
    Bind(_ctx.softCurrency, &ProgressData::softCurrency);
    Bind(_ctx.companyLevel, &ProgressData::currentLevel);
    Bind(_ctx.farmIndex, &ProgressData::farmIndex);
    Bind(_ctx.rewardIndex, &ProgressData::rewardIndex);
    Bind(_ctx.hardCurrency, &ProgressData::hardCurrency);
    Bind(_ctx.skipAdCurrency, &ProgressData::skipAd);

    RegisterCommands();
}

template <class Record>
void UserData::LoadRecord(std::string_view key, Record& record) {
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    const std::string text = prefs.GetString(key);
    if (text.size() <= 2) return;  // absent, or an empty object: no save
    try {
        // Parsed into a separate record, so a text that fails halfway leaves the defaults whole.
        // One that succeeds replaces them entirely, weapon table included, which is why the
        // weapons are merged afterwards.
        Record fresh{};
        FromJson(ParseSaveText(text, key), fresh);
        record = std::move(fresh);
    } catch (const std::exception& e) {
        // Starting over beats refusing to start; the text is kept for whoever wants to recover it,
        // beside any copy kept before ("_corrupt", "_corrupt2", ...). A text already kept is not
        // copied again, so a record nothing rewrites does not add a copy on every start.
        std::string aside = std::string(key) + "_corrupt";
        for (int n = 2; prefs.HasKey(aside) && prefs.GetString(aside) != text; ++n)
            aside = fmt::format("{0}_corrupt{1}", key, n);
        prefs.SetString(aside, text);
        engine::Log::Error("{0} {1} could not be read, kept as {2}, defaults used: {3}", TAG, key, aside, e.what());
    }
}

// Owned from the start are the first preset and the first sniper. For a collection of other,
// other, sniper, sniper the flags come out true, false, true, false; when the very first preset is
// a sniper, it is the only one owned.
UserData::WeaponTable UserData::FirstDataWeapons() const {
    WeaponTable table;
    bool sniperSeen = false;
    int i = 0;
    for (const auto& preset : _ctx.weaponCollection->WeaponPresets()) {
        bool owned;
        if (sniperSeen) {
            owned = i == 0;
        } else {
            sniperSeen = preset->typeLevel == TypeLevel::Sniper;
            owned = i == 0 || sniperSeen;
        }
        auto data = std::make_shared<WeaponData>();
        for (const auto& upgrade : preset->weaponUpgradesPresets)
            data->weaponUpgradeData.push_back(WeaponUpgradeData{upgrade->typeUpgrade, owned ? 1 : 0});
        data->equipped = data->unlocked = data->bought = owned;
        data->typeLevel = static_cast<int>(preset->typeLevel);
        table.Add(preset->id(), std::move(data));
        ++i;
    }
    return table;
}

// Leaves the balances, the indices and effectOn alone. ResetAllData therefore replaces the
// progress and settings records before calling this, so that those fields return to their struct
// defaults too.
void UserData::InitFirstData() {
    progressData.weaponData = FirstDataWeapons();
    settingsData.soundOn = true;
    settingsData.musicOn = true;
    settingsData.vibrationOn = true;
    tutorialData.tutorials = {};
    progressData.itemsData = {};
}

void UserData::MergeCollectionWeapons() {
    WeaponTable& table = progressData.weaponData;
    auto equippedOfKind = [&](int typeLevel) {
        for (const auto& [id, weapon] : table)
            if (weapon->typeLevel == typeLevel && weapon->equipped) return true;
        return false;
    };
    // Saved weapons keep their flags and levels. The loop adds only what is missing, so running it
    // again changes nothing more.
    for (auto& [id, firstData] : FirstDataWeapons()) {
        auto it = table.find(id);
        if (it == table.end()) {
            // The player's own choice of weapon stays equipped.
            if (firstData->equipped && equippedOfKind(firstData->typeLevel)) firstData->equipped = false;
            table.Add(id, firstData);
            continue;
        }
        WeaponData& saved = *it->second;
        for (const WeaponUpgradeData& stat : firstData->weaponUpgradeData) {
            bool present = false;
            for (const WeaponUpgradeData& have : saved.weaponUpgradeData)
                present = present || have.upgradeType == stat.upgradeType;
            // A stat new to a bought weapon starts at level 1, the level BuyWeapon gives, and at 0
            // for a weapon not bought.
            if (!present) saved.weaponUpgradeData.push_back(WeaponUpgradeData{stat.upgradeType, saved.bought ? 1 : 0});
        }
    }
}

// Reads straight from progressData, so during a reset, when the bindings are live, a notification
// writes back the same number it was just given.
void UserData::PushSharedValues() {
    _ctx.softCurrency->SetValue(progressData.softCurrency);
    _ctx.hardCurrency->SetValue(progressData.hardCurrency);
    _ctx.skipAdCurrency->SetValue(progressData.skipAd);
    _ctx.companyLevel->SetValue(progressData.currentLevel);
    _ctx.farmIndex->SetValue(progressData.farmIndex);
    _ctx.rewardIndex->SetValue(progressData.rewardIndex);
}

// The member pointer picks the field, so one function serves all six values. The handler holds
// only a weak pointer: this object holds the value and the value holds the handler, so a strong
// pointer there would close a cycle and keep all three alive.
void UserData::Bind(const std::shared_ptr<engine::ReactiveProperty<int>>& value, int ProgressData::*member) {
    std::weak_ptr<UserData> weak = std::static_pointer_cast<UserData>(shared_from_this());
    AddDispose(value->SubscribeWithoutReplay([weak, member](const int& v) {
        auto self = weak.lock();
        if (!self || self->isDisposed()) return;
        self->progressData.*member = v;
        self->SaveProgressData();
    }));
}

void UserData::RegisterCommands() {
    std::weak_ptr<UserData> weak = std::static_pointer_cast<UserData>(shared_from_this());
    // Locks the object for one command; the returned shared pointer keeps it alive until the
    // command's expression is done.
    auto self = [weak] {
        auto s = weak.lock();
        if (!s || s->isDisposed()) throw std::logic_error("the user data is gone");
        return s;
    };
    // SetLvl writes the shared value and leaves copying and saving to the binding, while AddItem
    // and SetItem go through the public item methods, which save by themselves.
    engine::DebugConsole& console = engine::Engine::Current().console();
    // Each handle removes its own registration only, so a later UserData's commands stay.
    AddDispose(console.Register("SetLvl", "Set index level",
                                [self](int n) { self()->_ctx.companyLevel->SetValue(n); }));
    AddDispose(console.Register("InfoLevel", "Information index level",
                                [self] { return self()->_ctx.companyLevel->Value(); }));
    AddDispose(console.Register("InfoRewardIndex", "Information index reward",
                                [self] { return self()->_ctx.rewardIndex->Value(); }));
    AddDispose(console.Register("InfoItems", "Information items player", [self] {
        for (const auto& [id, amount] : self()->progressData.itemsData) engine::Log::Info("{0} = {1}", id, amount);
    }));
    AddDispose(console.Register("AddItem", "Add item player", [self](int id, int amount) {
        self()->AddUserAmount(ItemCount(static_cast<ItemIds>(id), amount));
    }));
    AddDispose(console.Register("SetItem", "Set item player", [self](int id, int amount) {
        self()->SetUserAmount(ItemCount(static_cast<ItemIds>(id), amount));
    }));
    AddDispose(console.Register("InfoSoft", "Information soft currency",
                                [self] { return self()->progressData.softCurrency; }));
}

// Settings.

void UserData::SoundOn(bool value) {
    // An unchanged value returns before the write, here and in the next two setters.
    if (settingsData.soundOn == value) return;
    settingsData.soundOn = value;
    SaveSettings();
}

void UserData::VibrationOn(bool value) {
    if (settingsData.vibrationOn == value) return;
    settingsData.vibrationOn = value;
    SaveSettings();
}

void UserData::EffectOn(bool value) {
    if (settingsData.effectOn == value) return;
    settingsData.effectOn = value;
    SaveSettings();
}

// Weapons.

WeaponData& UserData::Weapon(int id) {
    auto it = progressData.weaponData.find(id);
    if (it == progressData.weaponData.end() || !it->second)
        throw std::out_of_range(fmt::format("{0} no weapon id :{1}", TAG, id));
    return *it->second;
}

std::shared_ptr<const WeaponData> UserData::GetWeaponData(int id) const {
    auto it = progressData.weaponData.find(id);
    if (it == progressData.weaponData.end() || !it->second)
        throw std::out_of_range(fmt::format("{0} no weapon id :{1}", TAG, id));
    return it->second;
}

void UserData::UnlockWeapon(int id) {
    Weapon(id).unlocked = true;
    SaveProgressData();
}

void UserData::UnlockAllWeapon() {
    for (auto& [id, weapon] : progressData.weaponData) {
        weapon->unlocked = true;
        SaveProgressData();
    }
}

void UserData::EquipWeapon(int id, TypeLevel typeLevel) {
    // Called for its exception: an unknown id stops here, before the loop could unequip the whole
    // kind.
    Weapon(id);
    const int kind = static_cast<int>(typeLevel);
    // One weapon is equipped per type level, and other levels are left alone. The id must belong
    // to the given level; otherwise nothing in the loop matches it, the whole kind ends up
    // unequipped, and EquippedWeaponId throws for it.
    for (auto& [otherId, weapon] : progressData.weaponData)
        if (weapon->typeLevel == kind) weapon->equipped = otherId == id;
    SaveProgressData();
}

void UserData::BuyWeapon(int id) {
    WeaponData& weapon = Weapon(id);
    weapon.bought = true;
    // Assigned, not raised: buying a weapon again puts its upgrades back to 1. The unlocked and
    // equipped flags stay as they were.
    for (WeaponUpgradeData& upgrade : weapon.weaponUpgradeData) upgrade.level = 1;
    SaveProgressData();
}

void UserData::BuyUpgrade(int id, UpgradeType typeUpgrade) {
    // A stat the weapon lacks is not added, and neither a price nor a top level is checked here.
    for (WeaponUpgradeData& upgrade : Weapon(id).weaponUpgradeData)
        if (upgrade.upgradeType == typeUpgrade) ++upgrade.level;
    SaveProgressData();
}

int UserData::EquippedWeaponId(TypeLevel typeLevel) const {
    const int kind = static_cast<int>(typeLevel);
    for (const auto& [id, weapon] : progressData.weaponData)
        if (weapon->typeLevel == kind && weapon->equipped) return id;
    throw std::runtime_error("No equipped weapon");
}

// Tutorials.

void UserData::SaveTutorStep(TypeTutorial typeTutorial) {
    tutorialData.tutorials[typeTutorial] = true;
    SaveTutorialData();
}

bool UserData::TutorPassed(TypeTutorial typeTutorial) const {
    auto it = tutorialData.tutorials.find(typeTutorial);
    return it != tutorialData.tutorials.end() && it->second;
}

// Items.

int UserData::UserItemAmount(ItemIds id) const {
    auto it = progressData.itemsData.find(Key(id));
    return it == progressData.itemsData.end() ? 0 : it->second;
}

void UserData::SetUserAmount(const ItemCount& itemCount) {
    // Stored as given: a count of 0 keeps its entry, and a negative one is not clamped.
    progressData.itemsData[Key(itemCount.Id)] = itemCount.Count;
    SaveProgressData();
}

void UserData::AddUserAmount(const ItemCount& itemCount) {
    int& amount = progressData.itemsData[Key(itemCount.Id)];
    // Clamped rather than wrapped: 2147483647 plus 5 stays 2147483647.
    amount = engine::SaturatingAdd(amount, itemCount.Count);
    SaveProgressData();
}

bool UserData::ConsumeUserAmount(const ItemCount& itemCount) {
    auto it = progressData.itemsData.find(Key(itemCount.Id));
    // An id that was never stored fails even when the count is 0.
    if (it == progressData.itemsData.end() || it->second < itemCount.Count) return false;
    it->second = engine::SaturatingSub(it->second, itemCount.Count);
    SaveProgressData();
    return true;
}

bool UserData::ConsumeUserAmounts(std::span<const ItemCount> items) {
    // Summed per id, so an id listed twice is checked against what both entries take together.
    engine::OrderedMap<int, long long> needed;
    // Summed in long long, so several large entries do not overflow an int. With 5 stored, two
    // entries of 3 need 6 and fail the check below, though each alone would pass.
    for (const ItemCount& item : items) needed[Key(item.Id)] += item.Count;
    // Every id is checked before the first one is taken, which makes the call all or nothing.
    for (const auto& [id, count] : needed) {
        auto it = progressData.itemsData.find(id);
        if (it == progressData.itemsData.end() || it->second < count) return false;
    }
    // Taken per id as a whole: entry by entry, a negative count listed late could fail an earlier one.
    for (const auto& [id, count] : needed) {
        int& amount = progressData.itemsData.at(id);
        // The difference is computed in long long and clamped on the way back to int, which
        // matters when a negative total raises the amount.
        amount = engine::SaturateToInt(amount - count);
    }
    // An empty list succeeds without a write.
    if (!items.empty()) SaveProgressData();
    return true;
}

// Writing.

void UserData::Store(std::string_view key, const std::string& text) {
    engine::Engine::Current().prefs().SetString(key, text);
}

void UserData::SaveProgressData() { Store(ProgressKey, ToJsonText(progressData)); }
void UserData::SaveSettings() { Store(SettingsKey, ToJsonText(settingsData)); }
void UserData::SaveTutorialData() { Store(TutorialKey, ToJsonText(tutorialData)); }

void UserData::ResetAllData() {
    // The shared values still hold the old numbers here, so the record has to be fresh before
    // PushSharedValues reads it.
    progressData = ProgressData{};
    settingsData = SettingsData{};
    InitFirstData();
    // Otherwise the next change of a stale shared value would write the old balance back.
    PushSharedValues();
    SaveProgressData();
    SaveSettings();
    SaveTutorialData();
}
