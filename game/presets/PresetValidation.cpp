// The invariants the shipped presets must keep. Each broken one is one line:
// "<file>: <entry>: <what is wrong>".
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/data/DataFolder.h"
#include "game/presets/PresetLibrary.h"
#include "game/presets/TemplateNames.h"

namespace {

// Gathers the result lines of all checks in one vector owned by the caller. Checks do not write to
// it directly: each makes a File for its asset, which puts the file name in front of every line.
class Report {
public:
    // Keeps a reference, so the vector must outlive the Report and every File made from it.
    explicit Report(std::vector<std::string>& lines) : lines_(lines) {}

    // Faults of one file; entry names the record ("_weaponPreset[3] (id 4 L80A4)").
    class File {
    public:
        // Takes the bare asset name and stores the path, so "RewardCollection" becomes
        // "presets/RewardCollection.json" at the start of each line.
        File(Report& report, std::string_view asset) : report_(report), file_(PresetLibrary::FileName(asset)) {}
        template <class... Args>
        void Fault(std::string_view entry, fmt::format_string<Args...> f, Args&&... args) {
            // The message is formatted first and then inserted as an argument. Braces inside a
            // data value therefore stay plain text and are not parsed as format fields.
            report_.lines_.push_back(fmt::format("{}: {}: {}", file_, entry, fmt::format(f, std::forward<Args>(args)...)));
        }
        // Gives the same "file: entry" prefix as Fault, for places that are remembered now and
        // reported later under another file, as UsedItems does.
        std::string Name(std::string_view entry) const { return fmt::format("{}: {}", file_, entry); }
        // Checks a template name of the given kind; `required` refuses an empty one.
        void Template(std::string_view entry, std::string_view member, std::string_view name, TemplateKind kind,
                      bool required = true) {
            // An empty name ends the check here whether or not it is required, so it yields at
            // most one line and is never looked up in the registry.
            if (name.empty()) {
                if (required) Fault(entry, "{} is empty (expected a {} name)", member, EnumName(kind));
                return;
            }
            if (!IsTemplateName(kind, name))
                Fault(entry, "{} '{}' is not a registered {} name (see TemplateNames.h)", member, name, EnumName(kind));
        }

    private:
        Report& report_;
        std::string file_;
    };

private:
    std::vector<std::string>& lines_;
};

// Builds the short label used where a record is null and has no id or type to show, for example
// "patterns[2]".
std::string Entry(std::string_view list, std::size_t i) { return fmt::format("{}[{}]", list, i); }

bool IsCurrency(ItemIds id) {
    // These ids are kept out of reward patterns, and a recipe may ask for them although no pattern
    // pays them.
    return id == ItemIds::SoftCurrency || id == ItemIds::HardCurrency || id == ItemIds::SkipAd;
}

// Collects every item id the data names, to check each has an item asset.
struct UsedItems {
    // The place is stored as text, since the list that named the item has gone out of scope when
    // CheckItems finally reads this.
    std::vector<std::pair<ItemIds, std::string>> uses;  // id, where
    void Add(const std::vector<ItemCount>& items, const std::string& where) {
        for (const auto& item : items) uses.emplace_back(item.Id, where);
    }
};

// Checks id and count separately, so one bad entry can give two lines. An empty list passes;
// callers that need content test for it themselves.
void CheckItemCounts(Report::File& file, const std::string& entry, std::string_view member,
                     const std::vector<ItemCount>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemCount& item = items[i];
        // None is tested on its own because it can be a defined enumerator and still not be an
        // item.
        if (item.Id == ItemIds::None || !EnumDefined(item.Id))
            file.Fault(entry, "{}[{}] names item {}, which is not an item", member, i, EnumName(item.Id));
        if (item.Count <= 0) file.Fault(entry, "{}[{}] ({}) has count {}", member, i, EnumName(item.Id), item.Count);
    }
}

// The soft reward of a reward list: the count of its last SoftCurrency entry, or -1 without one.
int SoftReward(const std::vector<ItemCount>& items) {
    // The start value -1 keeps "no entry" apart from a count of 0, though the callers treat both
    // as missing by testing for 0 or less. A list with SoftCurrency 100 and later SoftCurrency 50
    // gives 50.
    int soft = -1;
    for (const auto& item : items)
        if (item.Id == ItemIds::SoftCurrency) soft = item.Count;
    return soft;
}

// ---- weapons ----

struct StatLimits {
    // One row per stat: the direction tells CheckWeapon whether a later level must not fall or
    // must not rise.
    UpgradeType type;
    bool higherIsBetter;
};

// Each defined UpgradeType needs a row here. CheckWeapon uses the search result in this table
// without testing for the end, and it compares the table's size with the number of stats a weapon
// has.
constexpr StatLimits kStats[] = {
    {UpgradeType::Damage, true},         {UpgradeType::FireRate, true},   {UpgradeType::MagazineCapacity, true},
    {UpgradeType::BulletCountPerShot, true}, {UpgradeType::ReloadTime, false}, {UpgradeType::RecoilPower, false},
    {UpgradeType::CriticalMultiplier, true},
};

// Smallest value a level may hold for the stat (a magazine, pellet count or critical factor below 1
// breaks shooting; a fire rate of 0 never fires).
bool ValueAllowed(UpgradeType type, float v) {
    // Every comparison is false for NaN, so NaN is refused by all cases. Infinity would pass,
    // which is why the caller also tests isfinite.
    switch (type) {
        case UpgradeType::Damage:
        case UpgradeType::FireRate:
        case UpgradeType::ReloadTime: return v > 0;
        case UpgradeType::MagazineCapacity:
        case UpgradeType::BulletCountPerShot:
        case UpgradeType::CriticalMultiplier: return v >= 1;
        // Zero is allowed here, unlike the other stats: a weapon may have no recoil at all.
        case UpgradeType::RecoilPower: return v >= 0;
    }
    return false;
}

// Checks one weapon of either list. With arsenal true it also applies the rules for weapons the
// player buys: scene kind, prices and something to upgrade. Enemy weapons are held only to the
// rules for class, template and stats.
void CheckWeapon(Report::File& file, const std::string& entry, const WeaponPresetSO& w, bool arsenal) {
    // NONE needs its own test, because EnumDefined alone accepts any value the enumeration lists.
    if (!EnumDefined(w.uniqueWeaponType) || w.uniqueWeaponType == WeaponType::NONE)
        file.Fault(entry, "uniqueWeaponType {} is not a weapon id", w.id());
    if (!EnumDefined(w.weaponType) || w.weaponType == InteractiveWeaponType::NONE)
        file.Fault(entry, "weaponType {} is not a weapon class", EnumName(w.weaponType));
    file.Template(entry, "gunPrefab", w.gunPrefab, TemplateKind::Gun);
    if (arsenal) {
        // Other kinds may exist in the enumeration, but an arsenal weapon has to belong to one of
        // these two scenes.
        if (w.typeLevel != TypeLevel::Shootout && w.typeLevel != TypeLevel::Sniper)
            file.Fault(entry, "typeLevel {} is neither Shootout nor Sniper", EnumName(w.typeLevel));
        if (w.typeLevel == TypeLevel::Sniper && w.weaponType != InteractiveWeaponType::SNIPER)
            file.Fault(entry, "a Sniper weapon of class {} (the sniper scene needs class SNIPER)", EnumName(w.weaponType));
        // The reverse of the Sniper rule: sniper rifles and rocket launchers may not be listed as
        // Shootout weapons.
        if (w.typeLevel == TypeLevel::Shootout &&
            (w.weaponType == InteractiveWeaponType::SNIPER || w.weaponType == InteractiveWeaponType::ROCKETLAUNCHER))
            file.Fault(entry, "a Shootout weapon of class {}", EnumName(w.weaponType));
        if (w.price.softPrice < 0 || w.price.hardPrice < 0) file.Fault(entry, "a negative price");
    }

    // Holds the stats met so far. It finds duplicates during the loop and missing stats after it,
    // and decides whether the power can be computed.
    std::set<UpgradeType> seen;
    bool upgradable = false;
    for (std::size_t u = 0; u < w.weaponUpgradesPresets.size(); ++u) {
        const auto& up = w.weaponUpgradesPresets[u];
        const std::string upEntry = fmt::format("{}.weaponUpgradesPresets[{}]", entry, u);
        if (!up) {
            file.Fault(upEntry, "empty slot");
            // Nothing further can be read from a null slot, so the loop moves on and the rest of
            // the weapon is still checked.
            continue;
        }
        if (!EnumDefined(up->typeUpgrade)) {
            file.Fault(upEntry, "typeUpgrade {} is not an upgrade type", EnumName(up->typeUpgrade));
            // Must leave before the table search below, which would find no row for an undefined
            // type.
            continue;
        }
        // A duplicate is reported but still checked, so mistakes in its levels show up in the same
        // run.
        if (!seen.insert(up->typeUpgrade).second)
            file.Fault(upEntry, "a second {} upgrade (the first one counts)", EnumName(up->typeUpgrade));
        file.Template(upEntry, "icon", up->icon, TemplateKind::Sprite);
        // The type is already in seen at this point, so an upgrade without levels is reported as
        // having no level and not also as a missing stat.
        if (up->levelValues.empty()) {
            file.Fault(upEntry, "{} has no level", EnumName(up->typeUpgrade));
            continue;
        }
        // The first level is what the weapon starts with, so only a second one gives the shop
        // something to sell.
        if (up->levelValues.size() >= 2) upgradable = true;
        const bool higherIsBetter =
            std::find_if(std::begin(kStats), std::end(kStats), [&](const StatLimits& s) { return s.type == up->typeUpgrade; })
                ->higherIsBetter;
        // Levels are numbered from 1 in the messages, while l counts from 0.
        for (std::size_t l = 0; l < up->levelValues.size(); ++l) {
            const UpgradeLevel& level = up->levelValues[l];
            // Both tests are needed: isfinite stops infinity, and ValueAllowed stops finite values
            // that are too small for the stat.
            if (!std::isfinite(level.value) || !ValueAllowed(up->typeUpgrade, level.value))
                file.Fault(upEntry, "{} level {} has value {}", EnumName(up->typeUpgrade), l + 1, level.value);
            // The first level has no predecessor to compare with and is not bought, so the order
            // and price rules start at the second.
            if (l > 0) {
                const float before = up->levelValues[l - 1].value;
                // Equal values pass. ReloadTime has higherIsBetter false, so values 2.0 then 2.4
                // are reported as level 2 being worse than level 1, while 2.4 then 2.0 is
                // accepted.
                if (higherIsBetter ? level.value < before : level.value > before)
                    file.Fault(upEntry, "{} level {} ({}) is worse than level {} ({})", EnumName(up->typeUpgrade), l + 1,
                               level.value, l, before);
                // One positive price is enough, in either currency; the line appears only when
                // both are 0 or less.
                if (arsenal && level.softPrice <= 0 && level.hardPrice <= 0)
                    file.Fault(upEntry, "{} level {} costs nothing", EnumName(up->typeUpgrade), l + 1);
            }
        }
    }
    // Runs over the table instead of the weapon's list, because a missing stat leaves nothing in
    // that list to inspect.
    for (const auto& stat : kStats)
        if (!seen.count(stat.type)) file.Fault(entry, "no {} upgrade (the stat would be 0)", EnumName(stat.type));
    if (arsenal && !upgradable) file.Fault(entry, "no upgrade with two or more levels (nothing for the shop to sell)");

    // The power is computed only when every stat is present; otherwise the missing stats are
    // already reported and a power line would just repeat the cause.
    if (seen.size() == std::size(kStats)) {
        // Describes the weapon as newly acquired, with every upgrade at level 1. Levels count from
        // 1 here as well.
        std::vector<WeaponUpgradeData> levelOne;
        for (const auto& up : w.weaponUpgradesPresets)
            if (up) levelOne.push_back({up->typeUpgrade, 1});
        // GetPower may throw on bad data, for instance if an upgrade has no levels. Catching it
        // turns the failure into a line and lets the other weapons be checked.
        try {
            const float power = w.GetPower(levelOne);
            if (!std::isfinite(power) || power <= 0) file.Fault(entry, "power {} at level 1", power);
        } catch (const std::exception& e) {
            file.Fault(entry, "power at level 1 fails: {}", e.what());
        }
    }
}

// Checks the arsenal first and the enemy weapons second, with one id set across both lists, so an
// enemy weapon cannot reuse an arsenal id.
void CheckWeapons(Report& report, const WeaponPresetCollection& weapons) {
    Report::File file(report, "WeaponPresetCollection");
    const auto& arsenal = weapons._weaponPreset;
    if (arsenal.empty()) {
        file.Fault("_weaponPreset", "no weapon");
        // An empty arsenal ends the whole check, the enemy list included.
        return;
    }
    std::set<int> ids;
    bool sniper = false;
    // Last soft price by the number of the weapon's TypeLevel; -1 means none of that kind yet.
    // Slot 0 is not used, so that the enumeration's number can index directly.
    int lastSoft[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < arsenal.size(); ++i) {
        const auto& w = arsenal[i];
        // The label must not read through a null pointer, so an empty slot gets the plain position
        // only.
        const std::string entry = w ? fmt::format("_weaponPreset[{}] (id {} {})", i, w->id(), EnumName(w->uniqueWeaponType))
                                    : Entry("_weaponPreset", i);
        if (!w) {
            file.Fault(entry, "empty slot");
            continue;
        }
        // Ties position to id: the entry at position 3 must have id 4. Inserting a weapon in the
        // middle therefore breaks this for all that follow until they are renumbered.
        if (w->id() != static_cast<int>(i) + 1)
            file.Fault(entry, "id {} at position {}: weapons are listed in id order from 1 (position = id - 1)", w->id(), i);
        if (!ids.insert(w->id()).second) file.Fault(entry, "a second weapon with id {}", w->id());
        if (i == 0 && w->typeLevel != TypeLevel::Shootout)
            file.Fault(entry, "the first weapon is {} (a new save equips it as the Shootout weapon)", EnumName(w->typeLevel));
        if (w->typeLevel == TypeLevel::Sniper) sniper = true;
        // The two kinds are priced as separate series, so a Sniper weapon between two Shootout
        // ones does not disturb their order.
        const int kind = static_cast<int>(w->typeLevel);
        // Keeps an unexpected TypeLevel from indexing outside lastSoft; CheckWeapon reports such a
        // kind.
        if (kind >= 1 && kind <= 2) {
            // The first weapon of each kind comes with a new save; after it, prices rise along the list.
            if (lastSoft[kind] >= 0 && w->price.softPrice <= lastSoft[kind])
                file.Fault(entry, "soft price {} does not rise above the previous {} weapon's {}", w->price.softPrice,
                           EnumName(w->typeLevel), lastSoft[kind]);
            // Stored even when the price was just reported. Prices 0, 500, 400, 450 thus give one
            // line, for 400, because 450 is compared with 400 and not with 500.
            lastSoft[kind] = w->price.softPrice;
        }
        CheckWeapon(file, entry, *w, true);
    }
    if (!sniper) file.Fault("_weaponPreset", "no Sniper weapon (a new save owns and equips the first one)");
    // Looks for fixed ids, not just a count, so the message can name the weapon that is absent.
    // Extra weapons above 15 are allowed.
    for (int id = 1; id <= 15; ++id)
        if (!ids.count(id))
            file.Fault("_weaponPreset", "no weapon with id {} ({}); the start window and the shop unlock it", id,
                       EnumName(static_cast<WeaponType>(id)));

    // Enemy weapons have no order, position or price rules; only the slot, the id and the general
    // weapon rules matter.
    for (std::size_t i = 0; i < weapons._enemyWeaponPreset.size(); ++i) {
        const auto& w = weapons._enemyWeaponPreset[i];
        const std::string entry = w ? fmt::format("_enemyWeaponPreset[{}] (id {} {})", i, w->id(), EnumName(w->uniqueWeaponType))
                                    : Entry("_enemyWeaponPreset", i);
        if (!w) {
            file.Fault(entry, "empty slot");
            continue;
        }
        // ids still holds the arsenal's ids, so this catches a clash with either list.
        if (!ids.insert(w->id()).second) file.Fault(entry, "id {} is already used", w->id());
        CheckWeapon(file, entry, *w, false);
    }
}

// ---- strategies ----

bool IsBurst(StrategyType t) {
    // These types fire in groups and need the counts and intervals of a burst. Attack1 is the
    // boss's member of the group, so its rows are held to the same rules.
    return t == StrategyType::BurstShoot || t == StrategyType::ScaleBurstShoot || t == StrategyType::Attack1 ||
           t == StrategyType::SniperBurstShoot;
}

bool BossRow(StrategyType t) {
    // Lists what a boss queue may hold. Hide, Reload, Rise and Wait are shared with UnitRow; a
    // type in neither list is refused for both. A new strategy type must be added to the list of
    // whoever runs it.
    switch (t) {
        case StrategyType::Hide:
        case StrategyType::Reload:
        case StrategyType::Rise:
        case StrategyType::Wait:
        case StrategyType::ChangeCover:
        case StrategyType::Attack1:
        case StrategyType::Attack2:
        case StrategyType::Dash: return true;
        default: return false;
    }
}

bool UnitRow(StrategyType t) {
    // Lists what an ordinary unit may run. CheckUnit narrows it further: RocketShot needs a rocket
    // unit and BarrelRoll a kamikaze.
    switch (t) {
        case StrategyType::Hide:
        case StrategyType::Shoot:
        case StrategyType::Reload:
        case StrategyType::Rise:
        case StrategyType::Wait:
        case StrategyType::BurstShoot:
        case StrategyType::FakeShoot:
        case StrategyType::ScaleBurstShoot:
        case StrategyType::BarrelRoll:
        case StrategyType::RocketShot: return true;
        default: return false;
    }
}

// Checks each row on its own values only. Whether a row suits the unit that uses it depends on the
// unit, so CheckUnit decides that.
void CheckStrategies(Report& report, const StrategyPresetCollection& strategies) {
    Report::File file(report, "StrategyPresetCollection");
    std::set<int> ids;
    for (std::size_t i = 0; i < strategies._strategyPreset.size(); ++i) {
        const auto& s = strategies._strategyPreset[i];
        if (!s) {
            file.Fault(Entry("_strategyPreset", i), "empty slot");
            continue;
        }
        const std::string entry = fmt::format("_strategyPreset[{}] (id {})", i, s->id);
        // The duplicate's rows are still checked below, although a lookup by id would not reach
        // them.
        if (!ids.insert(s->id).second) file.Fault(entry, "a second preset with id {} (the first one counts)", s->id);
        if (s->Strategies.empty()) file.Fault(entry, "no rows");
        for (std::size_t r = 0; r < s->Strategies.size(); ++r) {
            const UnitStrategy& row = s->Strategies[r];
            const std::string rowEntry = fmt::format("{}.Strategies[{}] ({})", entry, r, EnumName(row.type));
            if (!EnumDefined(row.type)) file.Fault(rowEntry, "not a strategy type");
            // Written as a negated comparison so that NaN is reported together with 0 and negative
            // values; "duration <= 0" would let NaN through. The same form is used throughout the
            // checks below.
            if (!(row.duration > 0)) file.Fault(rowEntry, "duration {} (must be above 0)", row.duration);
            // Only the types that shoot at a steady pace are tested here; the burst types get
            // their interval test in the next block.
            if ((row.type == StrategyType::Shoot || row.type == StrategyType::FakeShoot) && !(row.bulletInterval > 0))
                file.Fault(rowEntry, "bulletInterval {} (a shot every frame)", row.bulletInterval);
            // Other row types may leave the burst members at any value, since these rules apply
            // only to types that shoot in bursts.
            if (IsBurst(row.type)) {
                if (row.bulletCount < 1) file.Fault(rowEntry, "bulletCount {}", row.bulletCount);
                if (row.burstCount < 1) file.Fault(rowEntry, "burstCount {}", row.burstCount);
                if (!(row.bulletInterval > 0)) file.Fault(rowEntry, "bulletInterval {}", row.bulletInterval);
                if (!(row.burstInterval > 0)) file.Fault(rowEntry, "burstInterval {}", row.burstInterval);
            }
            // Mind the two scales: a miss chance is a fraction, so 0.3 means 30 percent, while
            // laserPercent below is written as 30.
            if (row.bulletMissChance < 0 || row.bulletMissChance > 1)
                file.Fault(rowEntry, "bulletMissChance {} is not in 0..1", row.bulletMissChance);
            if (row.laserPercent < 0 || row.laserPercent > 100)
                file.Fault(rowEntry, "laserPercent {} is not in 0..100", row.laserPercent);
            if (row.bulletDamage < 0) file.Fault(rowEntry, "negative bulletDamage {}", row.bulletDamage);
        }
    }
}

// ---- units ----

bool HasRow(const UnitPreset& u, StrategyType type) {
    // Searches every strategy preset of the unit, not just the first, and steps over null slots so
    // it can run on data that was already found incomplete.
    for (const auto& s : u._strategyPreset)
        if (s)
            for (const auto& row : s->Strategies)
                if (row.type == type) return true;
    return false;
}

// Applies the common rules first, then those of the unit's class. Bosses and the player leave
// early through their own branches; what follows them concerns ordinary enemies.
void CheckUnit(Report::File& file, const std::string& entry, const UnitPreset& u) {
    // A failed cast gives null, so each pointer doubles as the answer to "is it this class" in the
    // tests below.
    const auto* boss = dynamic_cast<const BossUnitPreset*>(&u);
    const auto* kamikaze = dynamic_cast<const KamikazeUnitPreset*>(&u);
    const auto* rocket = dynamic_cast<const RocketUnitPreset*>(&u);
    const auto* enemy = dynamic_cast<const EnemyUnitPreset*>(&u);
    const auto* molotov = dynamic_cast<const MolotovUnitPreset*>(&u);
    const auto* player = dynamic_cast<const PlayerUnitPreset*>(&u);

    if (!EnumDefined(u.TypeUnit())) file.Fault(entry, "_typeUnit {} is not a unit type", EnumName(u.TypeUnit()));
    if (!(u.Health() > 0)) file.Fault(entry, "_health {}", u.Health());
    if (!(u.Speed() > 0) || !(u.RotationSpeed() > 0) || !(u.DistanceToChangePoint() > 0))
        file.Fault(entry, "_speed, _rotationSpeed and _distanceToChangePoint must be above 0");
    if (u._order < 0 || u._order > 2) file.Fault(entry, "_order {} (the commander knows 0, 1 and 2)", u._order);
    if (!u.WeaponPreset()) file.Fault(entry, "no _weaponPreset");
    // Null here means a reference that did not become an object; later loops skip such slots, so
    // this is where they are reported.
    for (std::size_t i = 0; i < u._strategyPreset.size(); ++i)
        if (!u._strategyPreset[i]) file.Fault(entry, "_strategyPreset[{}] is not resolved", i);

    // Comparing the two answers catches both directions at once: a BossUnitPreset of another type,
    // and a FlyBoss type on another class. The next two tests work the same way, so one wrong type
    // can give two lines.
    if ((boss != nullptr) != (u.TypeUnit() == TypeUnit::FlyBoss))
        file.Fault(entry, "a {} of type {}: bosses are BossUnitPreset with _typeUnit FlyBoss", u.Kind(), EnumName(u.TypeUnit()));
    if ((kamikaze != nullptr) != (u.TypeUnit() == TypeUnit::Kamikaze))
        file.Fault(entry, "a {} of type {}: kamikazes are KamikazeUnitPreset with _typeUnit Kamikaze", u.Kind(),
                   EnumName(u.TypeUnit()));
    if ((player != nullptr) != (u.TypeUnit() == TypeUnit::Player))
        file.Fault(entry, "a {} of type {}: the player is a PlayerUnitPreset with _typeUnit Player", u.Kind(),
                   EnumName(u.TypeUnit()));

    file.Template(entry, "_viewPrefab", u.ViewPrefab(), TemplateKind::UnitView);
    // Every unit but the player must name a muzzle flash and a shot effect. For the player they
    // may be empty, but a name that is given must still be registered.
    const bool armed = player == nullptr;
    file.Template(entry, "muzzleFlash", u.muzzleFlash, TemplateKind::Effect, armed);
    file.Template(entry, "shot", u.shot, TemplateKind::Effect, armed);
    file.Template(entry, "sparks", u.sparks, TemplateKind::Effect, false);
    file.Template(entry, "bulletHole", u.bulletHole, TemplateKind::Effect, false);
    // The two hit effects are members of EnemyUnitPreset, so they can be read only when the cast
    // succeeded.
    if (enemy) {
        file.Template(entry, "_damageParticlePrefab", enemy->_damageParticlePrefab, TemplateKind::Effect, false);
        file.Template(entry, "_headShotParticlePrefab", enemy->_headShotParticlePrefab, TemplateKind::Effect, false);
    }

    if (boss) {
        // Counts slots, null ones included; an unresolved slot is reported above and not as a
        // wrong number of queues.
        if (u._strategyPreset.size() != 4)
            file.Fault(entry, "{} strategy presets (a boss runs exactly four queues)", u._strategyPreset.size());
        for (std::size_t i = 0; i < u._strategyPreset.size(); ++i) {
            const auto& s = u._strategyPreset[i];
            if (!s) continue;
            // Unlike ordinary units, where only the first preset must have rows, each boss queue
            // must have some.
            if (s->Strategies.empty()) file.Fault(entry, "boss queue {} (preset {}) has no rows", i, s->id);
            for (const auto& row : s->Strategies)
                if (!BossRow(row.type))
                    file.Fault(entry, "boss queue {} (preset {}) has a {} row, which a boss cannot run", i, s->id,
                               EnumName(row.type));
        }
        // The second phase has its own health, so the common test on _health does not cover it.
        if (!(boss->_healthSecondPhase > 0)) file.Fault(entry, "_healthSecondPhase {}", boss->_healthSecondPhase);
        if (boss->_attacksInFirstPhase < 1 || boss->_attacksInSecondPhase < 1)
            file.Fault(entry, "_attacksInFirstPhase and _attacksInSecondPhase must be at least 1");
        file.Template(entry, "_rocketPrefab", boss->_rocketPrefab, TemplateKind::Rocket);
        // Looks across all queues together: a single attack row in any of them is enough.
        if (!HasRow(u, StrategyType::Attack1) && !HasRow(u, StrategyType::Attack2))
            file.Fault(entry, "the boss never attacks (no Attack1 or Attack2 row)");
        // Leaves before the ordinary rules, because UnitRow would refuse the boss's attack and
        // dash rows.
        return;
    }
    if (player) {
        if (!(player->_timeCoverAnimation > 0)) file.Fault(entry, "_timeCoverAnimation {}", player->_timeCoverAnimation);
        file.Template(entry, "_footstepClip", player->_footstepClip, TemplateKind::AudioClip, false);
        // The player needs no strategy rows, so the tests below would report a correct player
        // preset.
        return;
    }

    // The order of the conditions matters: front() may be called only on a non-empty list, and the
    // pointer must be tested before its rows are read.
    if (u._strategyPreset.empty() || !u._strategyPreset.front() || u._strategyPreset.front()->Strategies.empty())
        file.Fault(entry, "no strategy rows (the unit would never act)");
    for (const auto& s : u._strategyPreset) {
        if (!s) continue;
        for (const auto& row : s->Strategies)
            if (!UnitRow(row.type))
                file.Fault(entry, "preset {} has a {} row, which only a boss runs", s->id, EnumName(row.type));
    }
    // Works in both directions: a RocketShot row needs the rocket class, which holds the rocket
    // template, and a rocket unit without such a row would never use it.
    if (HasRow(u, StrategyType::RocketShot) != (rocket != nullptr))
        file.Fault(entry, "RocketShot rows belong to RocketUnitPreset units, and such a unit needs one");
    if (rocket) file.Template(entry, "_rocketPrefab", rocket->_rocketPrefab, TemplateKind::Rocket);
    // The bomb goes off through the BarrelRoll row, so the class and the row must come together;
    // the else branch reports the row on any other unit.
    if (kamikaze) {
        file.Template(entry, "_bombPreset", kamikaze->_bombPreset, TemplateKind::Bomb);
        if (!HasRow(u, StrategyType::BarrelRoll)) file.Fault(entry, "a kamikaze without a BarrelRoll row never explodes");
    } else if (HasRow(u, StrategyType::BarrelRoll)) {
        file.Fault(entry, "a BarrelRoll row on a unit that carries no bomb");
    }
    if (molotov) {
        // The skill is held by pointer and must be tested before its members are read.
        if (!molotov->_skillPreset) {
            file.Fault(entry, "no _skillPreset");
        } else {
            const MolotovPreset& skill = *molotov->_skillPreset;
            if (!(skill._power > 0) || !(skill._range > 0) || !(skill._duration > 0))
                file.Fault(entry, "_skillPreset needs _power, _range and _duration above 0");
            file.Template(entry, "_skillPreset._prefab", skill._prefab, TemplateKind::Projectile);
        }
    }
}

// Checks each unit and then the set as a whole, since a missing model or player shows only after
// all entries have been seen.
void CheckUnits(Report& report, const UnitPresetCollection& units) {
    Report::File file(report, "UnitPresetCollection");
    std::set<int> models;
    const auto& presets = units._unitPresets;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const auto& u = presets[i];
        if (!u) {
            file.Fault(Entry("_unitPresets", i), "empty slot");
            continue;
        }
        const std::string entry = fmt::format("_unitPresets[{}] ({})", i, EnumName(u->UniqueTypeUnit()));
        if (!EnumDefined(u->UniqueTypeUnit()))
            file.Fault(entry, "_uniqueTypeUnit {} is not a unit model", static_cast<int>(u->UniqueTypeUnit()));
        // Models are the key of the list, so only the first preset of a model can be found; later
        // ones are reported and still checked.
        if (!models.insert(static_cast<int>(u->UniqueTypeUnit())).second)
            file.Fault(entry, "a second preset of model {} (the first one counts)", EnumName(u->UniqueTypeUnit()));
        CheckUnit(file, entry, *u);
    }
    // Walks the enumeration's own table, so a unit model added there is demanded here without a
    // change to this function.
    for (const auto& e : EnumTable<UniqueTypeUnit>::entries)
        if (!models.count(static_cast<int>(e.value))) file.Fault("_unitPresets", "no preset for unit model {}", e.name);
    // The level managers fetch the player with GetPreset(Player) and use it as a PlayerUnitPreset.
    const auto firstPlayer = std::find_if(presets.begin(), presets.end(),
                                          [](const auto& p) { return p && p->TypeUnit() == TypeUnit::Player; });
    // Only the first preset of type Player matters. A later one of the right class does not help,
    // because the lookup would already have stopped at the first. The end test must come before
    // the pointer is read.
    if (firstPlayer == presets.end())
        file.Fault("_unitPresets", "no preset of type Player");
    else if (!dynamic_cast<const PlayerUnitPreset*>(firstPlayer->get()))
        file.Fault("_unitPresets", "the first preset of type Player is not a PlayerUnitPreset");
}

// ---- levels and rewards ----

void CheckCampaign(Report& report, const CompanyLevelCollection& campaign, UsedItems& used) {
    // Checks each level and its relation to the one before, and collects the reward items for
    // CheckItems.
    Report::File file(report, "CompanyLevelCollection");
    // Callers address entries up to position 29 (the revenge level) and, after it, position 30.
    if (campaign.Count() < 31) file.Fault("levels", "{} entries; the campaign needs 31", campaign.Count());
    bool boss = false, farm = false;
    // Starting at 0 lets the first level pass both comparisons whenever its own values are
    // positive.
    int lastPower = 0, lastSoft = 0;
    for (std::size_t i = 0; i < campaign.levels.size(); ++i) {
        const auto& level = campaign.levels[i];
        // Shows both numbers because the list counts from 0 and the campaign from 1: levels[6] is
        // campaign level 7.
        const std::string entry = fmt::format("levels[{}] (campaign level {})", i, i + 1);
        if (!EnumDefined(level.levelType)) file.Fault(entry, "levelType {} is not a level type", EnumName(level.levelType));
        if (level.levelType == CompanyLevelCollection::LevelType::BossFight) boss = true;
        if (level.levelType == CompanyLevelCollection::LevelType::Farm) farm = true;
        if (i < 7 && level.levelType != CompanyLevelCollection::LevelType::ShootOut)
            file.Fault(entry, "a {} entry; the first seven levels are ShootOut (the first session plays them in order)",
                       EnumName(level.levelType));
        if (!EnumDefined(level.difficultyType))
            file.Fault(entry, "difficultyType {} is not a grade", EnumName(level.difficultyType));
        if (level.power <= 0) file.Fault(entry, "power {}", level.power);
        // Equal power is accepted; only a drop is reported.
        if (level.power < lastPower) file.Fault(entry, "power {} falls below the previous level's {}", level.power, lastPower);
        // Updated without a condition, so each level is compared with its direct neighbour: 100,
        // 80, 90 gives one line, for 80.
        lastPower = level.power;
        file.Template(entry, "environment", level.environment, TemplateKind::Environment);
        CheckItemCounts(file, entry, "rewardItems", level.rewardItems);
        const int soft = SoftReward(level.rewardItems);
        // Covers both the -1 of a list without SoftCurrency and an entry that pays nothing.
        if (soft <= 0) {
            file.Fault(entry, "rewardItems has no SoftCurrency entry (the level's soft reward)");
        } else {
            if (soft < lastSoft) file.Fault(entry, "soft reward {} falls below the previous level's {}", soft, lastSoft);
            // Kept only for levels that have a soft reward. With 100, none, 90 the third level is
            // still compared with 100 and reported; storing the missing value would hide that
            // drop.
            lastSoft = soft;
        }
        used.Add(level.rewardItems, file.Name(entry));
    }
    // These are tested after the loop because one entry anywhere in the campaign is enough.
    if (!boss) file.Fault("levels", "no BossFight entry");
    if (!farm) file.Fault("levels", "no Farm entry");
}

// Checks the farm maps and the farm rewards, which are separate lists with separate indexes.
// campaignCount sets the minimum length of the reward list and is 0 when the campaign was not
// loaded, which leaves a minimum of one entry.
void CheckFarm(Report& report, const FarmCollection& maps, const FarmLevelCollection& farmLevels, int campaignCount,
               UsedItems& used) {
    {
        // The block limits this File to the maps, so the reward checks below can use the same name
        // for their own file.
        Report::File file(report, "FarmCollection");
        if (maps.levels.empty()) file.Fault("levels", "no farm map (the getters need one)");
        std::set<std::string> names;
        for (std::size_t i = 0; i < maps.levels.size(); ++i) {
            const auto& map = maps.levels[i];
            const std::string entry = fmt::format("levels[{}] ({})", i, map.jsonName);
            // An empty name is caught first; otherwise it would be tested as
            // "levels/sniperlevel.json" and could pass as a file name.
            if (map.jsonName.empty()) file.Fault(entry, "jsonName is empty");
            else if (!engine::DataFolder::IsAllowedName("levels/sniperlevel" + map.jsonName + ".json"))
                file.Fault(entry, "jsonName '{}' cannot name a level file", map.jsonName);
            // Names must differ because the level file is chosen by name alone; two entries with
            // one name would open the same file.
            if (!names.insert(map.jsonName).second) file.Fault(entry, "a second map named '{}'", map.jsonName);
            file.Template(entry, "environment", map.environment, TemplateKind::Environment);
        }
    }
    Report::File file(report, "FarmLevelCollection");
    // The sniper scene reads entry companyLevel (up to the campaign count), the menu companyLevel - 1.
    if (farmLevels.Count() < campaignCount + 1)
        file.Fault("levels", "{} entries; {} are needed (0 to the campaign's {} levels)", farmLevels.Count(),
                   campaignCount + 1, campaignCount);
    // For a campaign of 31 levels the list needs 32 entries, positions 0 to 31. Unlike the
    // campaign, the rewards are not required to rise from entry to entry.
    for (std::size_t i = 0; i < farmLevels.levels.size(); ++i) {
        const auto& level = farmLevels.levels[i];
        const std::string entry = fmt::format("levels[{}]", i);
        CheckItemCounts(file, entry, "rewardItems", level.rewardItems);
        if (SoftReward(level.rewardItems) <= 0) file.Fault(entry, "rewardItems has no SoftCurrency entry");
        // Zero is allowed for all three: a level may pay nothing extra for head shots.
        if (level.rewardForHeadshots < 0 || level.extraReward < 0 || level.rewardValue < 0)
            file.Fault(entry, "a negative reward");
        used.Add(level.rewardItems, file.Name(entry));
    }
}

// Reward patterns hold items only. Their number is fixed because the reward index selects a
// pattern by position, so adding or removing one shifts what the later indexes pay.
void CheckRewards(Report& report, const RewardCollection& rewards, UsedItems& used) {
    Report::File file(report, "RewardCollection");
    // The reward index runs 0..7 on campaign and sniper wins and reaches 8 on a boss win.
    if (rewards.patterns.size() != 9) file.Fault("patterns", "{} patterns; the reward index needs nine (0 to 8)", rewards.patterns.size());
    for (std::size_t i = 0; i < rewards.patterns.size(); ++i) {
        const std::string entry = Entry("patterns", i);
        const auto& items = rewards.patterns[i].rewardItems;
        if (items.empty()) file.Fault(entry, "an empty pattern");
        CheckItemCounts(file, entry, "rewardItems", items);
        // A second pass over the same items, as CheckItemCounts accepts currencies, which are
        // valid in level rewards but not in patterns.
        for (const auto& item : items)
            if (IsCurrency(item.Id))
                file.Fault(entry, "pays {} as an item (patterns go to the item table, not to the currencies)",
                           EnumName(item.Id));
        used.Add(items, file.Name(entry));
    }
}

// Works in two passes: the first checks each stored preset, the second goes through the grades in
// rising order and compares neighbours. The order of the list itself therefore does not matter.
void CheckDifficulties(Report& report, const DifficultyCollection& difficulties) {
    Report::File file(report, "DifficultyCollection");
    std::set<DifficultyType> seen;
    for (std::size_t i = 0; i < difficulties.difficultyPresets.size(); ++i) {
        const auto& d = difficulties.difficultyPresets[i];
        if (!d) {
            file.Fault(Entry("difficultyPresets", i), "empty slot");
            continue;
        }
        const std::string entry = fmt::format("difficultyPresets[{}] ({})", i, EnumName(d->difficultyType));
        if (d->difficultyType == DifficultyType::None || !EnumDefined(d->difficultyType))
            file.Fault(entry, "not a grade (None is never looked up)");
        // Only the first preset of a grade is used by the second pass too, so a duplicate does not
        // affect the comparisons.
        if (!seen.insert(d->difficultyType).second) file.Fault(entry, "a second preset of this grade (the first one counts)");
        if (!(d->incomingDamageCoef > 0) || !(d->damageDealtCoef > 0) || !(d->timeToKill > 0))
            file.Fault(entry, "coefficients must be above 0");
    }
    // The order of this array defines what "harder" means below; a new grade must be put in its
    // place between its neighbours.
    const DifficultyType grades[] = {DifficultyType::Easy, DifficultyType::EasyPlus, DifficultyType::Medium,
                                     DifficultyType::Hard, DifficultyType::VeryHard};
    std::shared_ptr<DifficultyPresetSO> previous;
    for (DifficultyType grade : grades) {
        // Uses the collection's own lookup, so the comparison sees the same preset the game would
        // get for that grade.
        auto d = difficulties.GetDifficulty(grade);
        if (!d) {
            file.Fault("difficultyPresets", "no preset for {} (the level managers read it unchecked)", EnumName(grade));
            // A missing grade breaks the chain. Without Medium, Hard is not compared with
            // EasyPlus, and the comparison starts again with Hard and VeryHard.
            previous = nullptr;
            continue;
        }
        if (previous) {
            const std::string entry = fmt::format("{} after {}", EnumName(grade), EnumName(previous->difficultyType));
            // Strict comparison: equal coefficients are reported as well, because two grades would
            // then not differ in this value. Each coefficient is judged alone, so a pair of grades
            // can give up to three lines.
            if (!(d->incomingDamageCoef > previous->incomingDamageCoef))
                file.Fault(entry, "incomingDamageCoef does not rise toward VeryHard");
            if (!(d->damageDealtCoef < previous->damageDealtCoef))
                file.Fault(entry, "damageDealtCoef does not fall toward VeryHard");
            if (!(d->timeToKill > previous->timeToKill)) file.Fault(entry, "timeToKill does not rise toward VeryHard");
        }
        // Moves on even after a report, so one misplaced grade is measured against its direct
        // neighbours only.
        previous = d;
    }
}

// Checks the entries of both collections and then that each needed type is present, because the
// getters return an empty template name when nothing matches.
void CheckEffects(Report& report, const ParticleCollection& particles, const InteractiveObjectCollection& objects) {
    {
        Report::File file(report, "ParticleCollection");
        for (std::size_t i = 0; i < particles.particles.size(); ++i) {
            const auto& p = particles.particles[i];
            const std::string entry = fmt::format("particles[{}] ({})", i, EnumName(p.type));
            if (!EnumDefined(p.type)) file.Fault(entry, "not a particle type");
            file.Template(entry, "prefab", p.prefab, TemplateKind::Effect);
        }
        // Taken from the enumeration's table, so a new particle type must get an entry in the data
        // too.
        for (const auto& e : EnumTable<ParticleCollection::ParticleType>::entries) {
            const bool found = std::any_of(particles.particles.begin(), particles.particles.end(),
                                           [&](const auto& p) { return p.type == e.value; });
            if (!found) file.Fault("particles", "no {} entry (the effect pool needs it)", e.name);
        }
    }
    Report::File file(report, "InteractiveObjectCollection");
    bool barrel = false;
    for (std::size_t i = 0; i < objects.interactiveObjects.size(); ++i) {
        const auto& o = objects.interactiveObjects[i];
        if (!o) {
            file.Fault(Entry("interactiveObjects", i), "empty slot");
            continue;
        }
        const std::string entry = fmt::format("interactiveObjects[{}] ({})", i, EnumName(o->Type()));
        if (!EnumDefined(o->Type())) file.Fault(entry, "not an interactive object type");
        // Set by type alone; a barrel whose template name is wrong counts as present and is
        // reported only for its template.
        if (o->Type() == InteractiveObjectType::ExplosiveBarrel) barrel = true;
        file.Template(entry, "_prefab", o->Prefab(), TemplateKind::InteractiveObject);
    }
    if (!barrel) file.Fault("interactiveObjects", "no ExplosiveBarrel");
}

// Runs after the campaign, farm and reward checks, because it needs the item uses they collected.
// Recipes come first here, since they add their own uses before the item list is compared with the
// total.
void CheckItems(Report& report, const ItemCollection& items, const RecipeCollection& recipes,
                const RewardCollection& rewards, UsedItems& used) {
    {
        Report::File file(report, "RecipeCollection");
        for (std::size_t i = 0; i < recipes._items.size(); ++i) {
            const auto& r = recipes._items[i];
            if (!r) {
                file.Fault(Entry("_items", i), "empty slot");
                continue;
            }
            const std::string entry = fmt::format("_items[{}] ({})", i, EnumName(r->ResultItem()));
            if (r->ResultItem() == ItemIds::None || !EnumDefined(r->ResultItem())) file.Fault(entry, "no result item");
            // The count is reported here and not through CheckItemCounts, which is used only for
            // the ingredients.
            if (r->ResultCount() < 1) file.Fault(entry, "_resultCount {}", r->ResultCount());
            if (r->RequiredItems().empty()) file.Fault(entry, "takes nothing");
            CheckItemCounts(file, entry, "_requiredItems", r->RequiredItems());
            for (const auto& need : r->RequiredItems()) {
                // Catches only a recipe that directly asks for its own result, not a circle
                // through several recipes.
                if (need.Id == r->ResultItem()) file.Fault(entry, "needs its own result");
                // An ingredient counts as obtainable if any pattern holds it, whatever the count.
                // Being the result of another recipe does not make it so.
                bool earned = false;
                for (const auto& p : rewards.patterns)
                    for (const auto& item : p.rewardItems) earned = earned || item.Id == need.Id;
                // Currencies are exempt because CheckRewards forbids them in patterns; without
                // this test every price in currency would be reported.
                if (!earned && !IsCurrency(need.Id))
                    file.Fault(entry, "needs {}, which no reward pattern pays", EnumName(need.Id));
            }
            used.Add(r->RequiredItems(), file.Name(entry));
            // The crafted item needs an item asset as much as its ingredients do, so it is
            // recorded as a use of its own.
            used.Add({ItemCount(r->ResultItem(), r->ResultCount())}, file.Name(entry));
        }
        if (!recipes.GetItem(ItemIds::Helicopter)) file.Fault("_items", "no Helicopter recipe (the tool plate crafts it)");
    }
    Report::File file(report, "ItemCollection");
    // Finds duplicates within the item list only; whether a used item exists is asked through
    // GetItem below.
    std::set<ItemIds> ids;
    for (std::size_t i = 0; i < items._items.size(); ++i) {
        const auto& item = items._items[i];
        if (!item) {
            file.Fault(Entry("_items", i), "empty slot");
            continue;
        }
        const std::string entry = fmt::format("_items[{}] ({})", i, EnumName(item->id));
        if (item->id == ItemIds::None || !EnumDefined(item->id)) file.Fault(entry, "not an item id");
        if (!ids.insert(item->id).second) file.Fault(entry, "a second item with this id (the first one counts)");
        file.Template(entry, "Icon", item->Icon, TemplateKind::Sprite);
    }
    // Each missing item is reported once, with the first place that named it: an absent item used
    // by twenty levels gives one line. The insert stands last in the condition so that only
    // missing ids enter the set. None is skipped, as the earlier checks report it.
    std::set<ItemIds> reported;
    for (const auto& [id, where] : used.uses)
        if (id != ItemIds::None && !items.GetItem(id) && reported.insert(id).second)
            file.Fault("_items", "no item for {} (named by {})", EnumName(id), where);
}

// Checks the three settings assets together. They are single objects and not lists, so the member
// name takes the place of the entry in each line.
void CheckSettings(Report& report, const GameplaySettings& gameplay, const AdsSettings& ads, const AdsSdkSettings& sdk) {
    {
        Report::File file(report, "GameplaySettings");
        const auto& g = gameplay;
        if (!(g.minSensitivityMultiplier > 0)) file.Fault("minSensitivityMultiplier", "must be above 0");
        // Shared by the three defaults, which have one lower limit but different upper ones. Both
        // limits are included, so a default equal to the maximum passes; 2.25 with limits 0.01 and
        // 3 passes too.
        auto inRange = [&](std::string_view name, float value, float max) {
            if (value < g.minSensitivityMultiplier || value > max)
                file.Fault(name, "{} is outside {}..{}", value, g.minSensitivityMultiplier, max);
        };
        inRange("defaultSensitivityMultiplierPC", g.defaultSensitivityMultiplierPC, g.maxSensitivityMultiplier);
        inRange("defaultSensitivityMultiplierMobile", g.defaultSensitivityMultiplierMobile, g.maxSensitivityMultiplier);
        // The Android default is measured against the Android maximum; the other two share the
        // general one.
        inRange("defaultSensitivityMultiplierMobileAndroid", g.defaultSensitivityMultiplierMobileAndroid,
                g.maxSensitivityAndroidMultiplier);
    }
    {
        Report::File file(report, "AdsSettings");
        if (ads.minLevelToShowInter < 1) file.Fault("minLevelToShowInter", "{}", ads.minLevelToShowInter);
        // A pause of 0 is refused here, while interCd below may be 0.
        if (!(ads.coffeeTime > 0)) file.Fault("coffeeTime", "{} (must be above 0)", ads.coffeeTime);
    }
    Report::File file(report, "AdsSdkSettings");
    if (sdk.interCd < 0) file.Fault("interCd", "{} (must not be negative)", sdk.interCd);
    // The key itself is a secret: say only that it is missing.
    if (sdk.appKey.empty()) file.Fault("appKey", "empty (set it in the file or in {})", AdsSdkSettings::kAppKeyEnvironmentVariable);
}

}  // namespace

// Runs every check on whatever was loaded and returns all lines together, in the order of the
// checks. It does not stop at the first broken rule, so one run shows the whole state of the data.
std::vector<std::string> ValidatePresets(const PresetLibrary& lib) {
    std::vector<std::string> lines;
    // Report refers to lines, so lines has to be declared first and nothing may be returned from
    // elsewhere.
    Report report(lines);
    // A temporary File is enough here, since Fault writes to the shared vector at once.
    auto missing = [&](std::string_view asset) { Report::File(report, asset).Fault("(file)", "not loaded"); };

    if (lib.weaponPresetCollection) CheckWeapons(report, *lib.weaponPresetCollection); else missing("WeaponPresetCollection");
    if (lib.strategyPresetCollection) CheckStrategies(report, *lib.strategyPresetCollection); else missing("StrategyPresetCollection");
    if (lib.unitPresetCollection) CheckUnits(report, *lib.unitPresetCollection); else missing("UnitPresetCollection");

    // Filled by the campaign, farm, reward and recipe checks and read at the end of CheckItems, so
    // those calls must stay above it. A collection that was not loaded adds no uses.
    UsedItems used;
    if (lib.companyLevelCollection) CheckCampaign(report, *lib.companyLevelCollection, used); else missing("CompanyLevelCollection");
    // Only the presence of this asset is checked; its entries are not looked at here.
    if (!lib.bossLevelCollection) missing("BossLevelCollection");
    // Both farm assets are needed. If both are missing, only FarmCollection is named in this run
    // and the other appears once the first is there.
    if (lib.farmCollection && lib.farmLevelCollection)
        CheckFarm(report, *lib.farmCollection, *lib.farmLevelCollection,
                  lib.companyLevelCollection ? lib.companyLevelCollection->Count() : 0, used);
    else
        missing(lib.farmCollection ? "FarmLevelCollection" : "FarmCollection");
    if (lib.rewardCollection) CheckRewards(report, *lib.rewardCollection, used); else missing("RewardCollection");
    if (lib.difficultyCollection) CheckDifficulties(report, *lib.difficultyCollection); else missing("DifficultyCollection");
    if (lib.particleCollection && lib.interactiveObjectCollection)
        CheckEffects(report, *lib.particleCollection, *lib.interactiveObjectCollection);
    else
        missing(lib.particleCollection ? "InteractiveObjectCollection" : "ParticleCollection");
    // When only the rewards are missing, no branch is taken and nothing is added, because the
    // reward step above has already reported that file.
    if (lib.itemCollection && lib.recipeCollection && lib.rewardCollection)
        CheckItems(report, *lib.itemCollection, *lib.recipeCollection, *lib.rewardCollection, used);
    else if (!lib.itemCollection)
        missing("ItemCollection");
    else if (!lib.recipeCollection)
        missing("RecipeCollection");
    // All three must be present for any settings check to run; the nested choice names the first
    // one that is not.
    if (lib.gameplaySettings && lib.adsSettings && lib.adsSdkSettings)
        CheckSettings(report, *lib.gameplaySettings, *lib.adsSettings, *lib.adsSdkSettings);
    else
        missing(!lib.gameplaySettings ? "GameplaySettings" : !lib.adsSettings ? "AdsSettings" : "AdsSdkSettings");
    return lines;
}
