#pragma once

// The one owner of the player's saved state: progress (currencies, campaign level, farm and reward
// indexes, weapons, items), settings and tutorial flags. Each record is one JSON text under its own
// preference key (format in UserDataJson.h), loaded once at creation and written back in the call
// that changes it; the preference store puts it on disk at the end of the frame.
//
// The six persistent counters also live in the shared reactive values of GUIManager::Events: the
// loaded values are pushed into them at start, and every later change of one is copied back here and
// saved. The rest of the game changes currencies and levels through those values, not through us.

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/enums/ItemIds.h"
#include "game/enums/TypeTutorial.h"
#include "game/items/ItemCount.h"
#include "game/userdata/TutorialContainer.h"
#include "game/userdata/WeaponData.h"
#include "game/weapon/WeaponEnums.h"

class WeaponPresetCollection;

class UserData : public BaseDisposable {
public:
    static constexpr std::string_view ProgressKey = "ProgressKey";
    static constexpr std::string_view SettingsKey = "SettingsKey";
    static constexpr std::string_view TutorialKey = "TutorialKey";
    static constexpr std::string_view TAG = "[UserData]";

    using WeaponTable = engine::OrderedMap<int, std::shared_ptr<WeaponData>>;
    using ItemTable = engine::OrderedMap<int, int>;

    struct Ctx {
        std::shared_ptr<WeaponPresetCollection> weaponCollection;
        // The shared values of GUIManager::Events.
        std::shared_ptr<engine::ReactiveProperty<int>> softCurrency;
        std::shared_ptr<engine::ReactiveProperty<int>> hardCurrency;
        std::shared_ptr<engine::ReactiveProperty<int>> skipAdCurrency;
        std::shared_ptr<engine::ReactiveProperty<int>> companyLevel;
        std::shared_ptr<engine::ReactiveProperty<int>> farmIndex;
        std::shared_ptr<engine::ReactiveProperty<int>> rewardIndex;
    };

    // Stored under ProgressKey. Copying shares the weapon rows.
    struct ProgressData {
        int softCurrency = 0;
        int hardCurrency = 0;
        int skipAd = 0;
        int currentLevel = 1;  // campaign level, from 1
        int farmIndex = 0;
        int rewardIndex = 0;
        // Key: weapon id. A record read without this table gets the first-data one after loading.
        WeaponTable weaponData;
        // Key: item id. Empty for a new player.
        ItemTable itemsData;
    };

    // Stored under SettingsKey. musicOn and sensitivity are kept but read by nobody.
    struct SettingsData {
        bool soundOn = true;
        bool musicOn = true;
        bool vibrationOn = true;
        bool effectOn = true;
        float sensitivity = 0.5f;
    };

    // Builds the defaults, loads the stored records, joins the shared values and registers the debug
    // commands. Throws std::invalid_argument when a member of ctx is missing.
    static std::shared_ptr<UserData> Create(Ctx ctx);

    // Settings; a setter writes the settings record only when the value changes.
    bool SoundOn() const { return settingsData.soundOn; }
    void SoundOn(bool value);
    bool VibrationOn() const { return settingsData.vibrationOn; }
    void VibrationOn(bool value);
    bool EffectOn() const { return settingsData.effectOn; }
    void EffectOn(bool value);

    // Weapons. A weapon id the table lacks throws std::out_of_range "[UserData] no weapon id :<id>"
    // and changes nothing.
    // The row itself, for reading; it sees later changes and outlives a reset of the table.
    std::shared_ptr<const WeaponData> GetWeaponData(int id) const;
    void UnlockWeapon(int id);
    // Every weapon in table order, writing the record once per weapon.
    void UnlockAllWeapon();
    // Equips id among the weapons of kind typeLevel; the other kind keeps its flags. The caller passes
    // the weapon's own kind: another kind leaves that kind with nothing equipped.
    void EquipWeapon(int id, TypeLevel typeLevel);
    // Owned, every upgrade at level 1; neither unlocks nor equips.
    void BuyWeapon(int id);
    void BuyUpgrade(int id, UpgradeType typeUpgrade);
    // The first equipped weapon of the kind in table order; throws std::runtime_error
    // "No equipped weapon" when there is none.
    int EquippedWeaponId(TypeLevel typeLevel) const;

    // Tutorials.
    void SaveTutorStep(TypeTutorial typeTutorial);
    bool TutorPassed(TypeTutorial typeTutorial) const;

    // Items. Each change writes the progress record; consuming never throws.
    int UserItemAmount(ItemIds id) const;
    void SetUserAmount(const ItemCount& itemCount);
    void AddUserAmount(const ItemCount& itemCount);
    // False, and nothing changes, when the id is absent or holds less than the count.
    bool ConsumeUserAmount(const ItemCount& itemCount);
    // All or nothing: the counts are summed per id and checked first; when any id falls short nothing
    // is taken and the answer is false.
    bool ConsumeUserAmounts(std::span<const ItemCount> items);

    void SaveProgressData();
    void SaveSettings();
    void SaveTutorialData();

    // Debug reset: new records, first-data defaults, the shared values refreshed, all three records
    // written.
    void ResetAllData();
    // The first preset and the first Sniper preset are owned and equipped; everything else is not.
    // Also: a new weapon table (throws std::invalid_argument on a duplicate weapon id), an empty item
    // table, an empty tutorial table, and sound, music and vibration on.
    void InitFirstData();

    ProgressData progressData;
    SettingsData settingsData;
    TutorialContainer tutorialData;

protected:
    explicit UserData(Ctx ctx);

private:
    void Init();
    template <class Record>
    void LoadRecord(std::string_view key, Record& record);
    WeaponTable FirstDataWeapons() const;
    void MergeCollectionWeapons();
    void PushSharedValues();
    void Bind(const std::shared_ptr<engine::ReactiveProperty<int>>& value, int ProgressData::*member);
    void RegisterCommands();
    WeaponData& Weapon(int id);
    void Store(std::string_view key, const std::string& text);

    Ctx _ctx;
};
