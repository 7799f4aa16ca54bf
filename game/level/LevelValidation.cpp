/*
 * Collects the faults of a level as text lines, going on after each one so that a single run shows
 * them together. ValidateLevel runs a one-use Checker: the level-wide checks come first, then each
 * waypoint with its waves, then the ally rules of sniper and farm levels. Checks that look units
 * up run only when a preset library is given. LevelKindFromFileName derives the kind that selects
 * the rules, and MissingLevelFiles works apart from the rest, on file names alone.
 */
#include "game/level/LevelValidation.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "game/enums/UnitEnums.h"
#include "game/presets/PresetLibrary.h"

namespace {

using Holder = BaseLevelBuilder::BaseLevelHolder;
using Waypoint = BaseLevelBuilder::BaseWaypoint;
using Wave = BaseLevelBuilder::BaseWave;
using EnemyPoint = BaseLevelBuilder::BaseEnemyPoint;
using engine::Vector3;

// Cover points name shooting points by position; the file stores both, so a tiny slack is enough.
constexpr float kSamePoint = 1e-3f;
// A unit counts as waiting at a spawn while it stands this close to it (the commander's rule).
constexpr float kAtSpawn = 0.5f;
// The engaged count the level manager gives a step whose file says 0 or less.
constexpr int kDefaultEnemyOnScreen = 3;

std::string Show(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Compares squared lengths to spare the square root, and the limit itself is outside: with
// distance 0.5, points 0.4 apart are near (0.16 < 0.25), points exactly 0.5 apart are not.
bool Near(const Vector3& a, const Vector3& b, float distance) {
    return (a - b).sqrMagnitude() < distance * distance;
}

bool AnyNear(const std::vector<Vector3>& list, const Vector3& p, float distance) {
    return std::any_of(list.begin(), list.end(), [&](const Vector3& q) { return Near(q, p, distance); });
}

// The spawn points a kind may use (the spawner's table; kamikazes also take only-kamikaze points
// of any class). Only the campaign hands the only-kamikaze flags to its spawners.
bool SpawnSuits(TypeUnit kind, const EnemyPoint& spawn, LevelKind level) {
    using R = EnemyPointRangeType;
    // A spawn of range None suits no rifleman, assault or sniper; a kamikaze can use it only
    // through the only-kamikaze flag.
    const R r = spawn.rangeType;
    // Outside the campaign the flag is ignored, so a Mid point marked only-kamikaze still takes a
    // rifleman on a farm level but refuses one on a campaign level.
    const bool onlyKami = spawn.onlyKami && level == LevelKind::Campaign;
    switch (kind) {
        case TypeUnit::Rifleman:
            return !onlyKami && (r == R::Mid || r == R::Close || r == R::Far);
        case TypeUnit::Assault:
            return !onlyKami && (r == R::Close || r == R::Mid);
        case TypeUnit::Sniper:
            return !onlyKami && (r == R::Far || r == R::Mid);
        case TypeUnit::Kamikaze:
            return onlyKami || r == R::Far;
        default:
            return false;
    }
}

std::string_view AllowedText(TypeUnit kind) {
    switch (kind) {
        case TypeUnit::Rifleman: return "Mid, Close or Far";
        case TypeUnit::Assault: return "Close or Mid";
        case TypeUnit::Sniper: return "Far or Mid";
        case TypeUnit::Kamikaze: return "Far, or an only-kamikaze point";
        default: return "none";
    }
}

// A kind added here also needs a case in SpawnSuits, whose default answers false; otherwise its
// units are reported as having no suitable spawn point.
bool IsWaveEnemyKind(TypeUnit kind) {
    return kind == TypeUnit::Rifleman || kind == TypeUnit::Assault || kind == TypeUnit::Sniper ||
           kind == TypeUnit::Kamikaze;
}

std::string UnitName(int id) { return EnumName(static_cast<UniqueTypeUnit>(id)); }

// Holds the level by reference and the presets by plain pointer, so both must outlive the checker.
// Faults gather in faults_ in the order the checks run.
class Checker {
public:
    Checker(const Holder& level, LevelKind kind, const PresetLibrary* presets)
        : level_(level), kind_(kind), presets_(presets) {}

    std::vector<std::string> Run() {
        // Euler angles put into the four components, such as (0, 90, 0, 0), have length 90 where a
        // unit quaternion has length 1.
        if (!IsUnitRotation(level_.startRotationCamera)) {
            const engine::Quaternion& q = level_.startRotationCamera;
            Fault("startRotationCamera: ({}, {}, {}, {}) is not a unit quaternion (Euler angles written as x, y, z, w?)",
                  q.x, q.y, q.z, q.w);
        }
        if (level_.waypoints.empty()) Fault("the level has no waypoint");
        for (std::size_t w = 0; w < level_.waypoints.size(); ++w) CheckWaypoint(w);
        if (kind_ == LevelKind::Sniper || kind_ == LevelKind::Farm) CheckSniper();
        // faults_ is a member, so without the move the whole list would be copied. Run is meant to
        // be called once per checker, since the move gives its list away.
        return std::move(faults_);
    }

private:
    // The format_string parameter lets the compiler check the placeholders against the arguments,
    // so a mismatched message does not build.
    template <class... Args>
    void Fault(fmt::format_string<Args...> f, Args&&... args) {
        faults_.push_back(fmt::format(f, std::forward<Args>(args)...));
    }

    bool IsBoss() const { return kind_ == LevelKind::Boss; }

    // The unit's kind, or none after reporting why it has none.
    std::optional<TypeUnit> KindOf(int id, const std::string& where) {
        // Reads presets_ without a null test: callers come here only after testing it, in
        // CheckWave or in CheckSniper.
        if (!presets_->unitPresetCollection) {
            Fault("{}: no unit preset collection to look {} up in", where, UnitName(id));
            return std::nullopt;
        }
        // A failed lookup throws; the exception's text becomes the fault and the remaining units
        // are still checked.
        try {
            return presets_->unitPresetCollection->GetPresetID(id)->TypeUnit();
        } catch (const std::exception& e) {
            Fault("{}: {}", where, e.what());
            return std::nullopt;
        }
    }

    void CheckWaypoint(std::size_t w) {
        const Waypoint& wp = level_.waypoints[w];
        const std::string at = fmt::format("waypoints[{}]", w);
        if (wp.waves.empty())
            Fault("{}: no wave; every waypoint needs one (an empty one for a step without a fight)", at);

        const std::size_t n = wp.enemyPositions.size();
        // The lists describe the shooting points by shared index, so entry k of each belongs to
        // enemyPositions[k]. With 4 positions, a list of 3 is a fault. An empty list passes only
        // where mayBeEmpty is set, as for isLockedCover.
        auto parallel = [&](std::string_view name, std::size_t size, bool mayBeEmpty) {
            if (size == n || (mayBeEmpty && size == 0)) return;
            Fault("{}: {} has {} entries but enemyPositions has {}", at, name, size, n);
        };
        parallel("enemyPositionsType", wp.enemyPositionsType.size(), false);
        // Runs over this list's own length, not that of enemyPositions, because a length mismatch
        // has only been reported above and the two may still differ.
        for (std::size_t k = 0; k < wp.enemyPositionsType.size(); ++k)
            if (!EnumDefined(wp.enemyPositionsType[k]))
                Fault("{}.enemyPositionsType[{}]: {} is not a range type (None, Close, Mid, Far)", at, k,
                      EnumName(wp.enemyPositionsType[k]));
        for (std::size_t k = 0; k < wp.interactiveObjects.size(); ++k)
            if (!EnumDefined(wp.interactiveObjects[k].interactiveType))
                Fault("{}.interactiveObjects[{}].interactiveType: {} is not an interactive object type", at, k,
                      EnumName(wp.interactiveObjects[k].interactiveType));
        parallel("enemyHighCover", wp.enemyHighCover.size(), false);
        parallel("isLockedCover", wp.isLockedCover.size(), true);
        parallel("enemyStandPositionIsLeft", wp.enemyStandPositionIsLeft.size(), false);
        parallel("enemyStandPositionCover", wp.enemyStandPositionCover.size(), false);

        for (std::size_t v = 0; v < wp.waves.size(); ++v) CheckWave(wp, w, v);
    }

    void CheckWave(const Waypoint& wp, std::size_t w, std::size_t v) {
        const Wave& wave = wp.waves[v];
        const std::string at = fmt::format("waypoints[{}].waves[{}]", w, v);
        for (std::size_t e = 0; e < wave.enemies.size(); ++e)
            if (!EnumDefined(wave.enemies[e].rangeType))
                Fault("{}.enemies[{}].rangeType: {} is not a range type (None, Close, Mid, Far)", at, e,
                      EnumName(wave.enemies[e].rangeType));

        // Boss waves and other waves follow different rules. A boss wave pairs units and spawn
        // records by index, so the counts must match: 2 units with 3 records is a fault. Elsewhere
        // units choose among the records, so the counts may differ, but cover points must lie on
        // the waypoint's shooting points.
        if (IsBoss()) {
            for (std::size_t e = 0; e < wave.enemies.size(); ++e)
                if (wave.enemies[e].coverPoints.size() < 3)
                    Fault("{}.enemies[{}]: a boss path needs 3 cover points (hover, two flanks), it has {}", at, e,
                          wave.enemies[e].coverPoints.size());
            if (wave.idUnitPresets.size() != wave.enemies.size())
                Fault("{}: {} units for {} spawn records; a boss wave pairs unit k with spawn record k", at,
                      wave.idUnitPresets.size(), wave.enemies.size());
        } else {
            for (std::size_t e = 0; e < wave.enemies.size(); ++e) {
                const EnemyPoint& spawn = wave.enemies[e];
                // A record without cover points passes this loop; only boss records have a
                // minimum.
                for (const Vector3& c : spawn.coverPoints)
                    if (!AnyNear(wp.enemyPositions, c, kSamePoint))
                        Fault("{}.enemies[{}]: cover point {} is not a shooting point of the waypoint", at, e, Show(c));
                // The first wave's spawn points are the reference for the later waves of the step,
                // so wave 0 itself is skipped. A later spawn 0.4 away from one of them passes, one
                // 0.5 away does not. If the first wave has no spawn records, each record of a
                // later wave is reported.
                if (v > 0 && !std::any_of(wp.waves[0].enemies.begin(), wp.waves[0].enemies.end(),
                                          [&](const EnemyPoint& first) {
                                              return Near(first.spawnPoint, spawn.spawnPoint, kAtSpawn);
                                          }))
                    Fault("{}.enemies[{}]: spawn point {} is not one of the first wave's; the step's commander would "
                          "never send its units to cover",
                          at, e, Show(spawn.spawnPoint));
            }
            // Without this line such a wave would go unreported, because CheckWaveUnits skips the
            // range test when there are no spawn records.
            if (!wave.idUnitPresets.empty() && wave.enemies.empty())
                Fault("{}: {} units but no spawn record", at, wave.idUnitPresets.size());
        }

        if (presets_) CheckWaveUnits(wave, at);
        if (presets_ && kind_ == LevelKind::Campaign) CheckEngagement(wp, wave, at);
    }

    // The commander's engage pass holds back order-1 units (they only replace the dead) and sends
    // order-2 units only while at most half the engaged count is alive. A wave that leaves it nobody
    // to send, or more order-2 units than that half, is never cleared.
    void CheckEngagement(const Waypoint& wp, const Wave& wave, const std::string& at) {
        // A wave without units is a step without a fight, so there is nobody to send and nothing
        // to check.
        if (wave.idUnitPresets.empty()) return;
        const int onScreen = wp.enemyOnScreen > 0 ? wp.enemyOnScreen : kDefaultEnemyOnScreen;
        // Integer division rounds down: a limit of 3 gives 1, a limit of 5 gives 2. A limit of 1
        // gives 0, so a single unit of order 2 is already too many.
        const int half = onScreen / 2;
        const int size = static_cast<int>(wave.idUnitPresets.size());
        int first = 0, late = 0;
        for (const int id : wave.idUnitPresets) {
            const auto order = OrderOf(id);
            // Leaves the whole check, not just this unit: with one order unknown the counts would
            // be incomplete and could give a misleading second fault.
            if (!order) return;  // an unknown unit is reported by the unit checks
            if (*order == 0) ++first;
            if (*order == 2) ++late;
        }
        // With the default limit of 3, half is 1, so orders 0, 2, 2 give late = 2 and a fault,
        // although an order-0 unit could open the fight.
        if (late > half)
            Fault("{}: {} units of order 2 but enemyOnScreen {} sends them only while at most {} units live; the "
                  "wave is never cleared",
                  at, late, onScreen, half);
        else if (first == 0 && (late == 0 || size > half))
            Fault("{}: no unit the commander sends first (order 0, or order 2 with at most {} units in the wave); "
                  "the wave never starts fighting",
                  at, half);
    }

    // Gives no reason when it fails, unlike KindOf. CheckWave runs CheckWaveUnits before
    // CheckEngagement, so the same unit already has its fault line and a second one would only
    // repeat it.
    std::optional<int> OrderOf(int id) const {
        if (!presets_->unitPresetCollection) return std::nullopt;
        try {
            return presets_->unitPresetCollection->GetPresetID(id)->Order();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    void CheckWaveUnits(const Wave& wave, const std::string& at) {
        // The list belongs to one wave: a bad unit used in two waves is reported once in each,
        // under the index of its first use there.
        std::vector<int> seen;
        for (std::size_t k = 0; k < wave.idUnitPresets.size(); ++k) {
            const int id = wave.idUnitPresets[k];
            // One line per unit type is enough; the same type fails the same way.
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            const std::string where = fmt::format("{}.idUnitPresets[{}]", at, k);
            const auto kind = KindOf(id, where);
            if (!kind) continue;
            if (IsBoss()) {
                if (*kind != TypeUnit::FlyBoss)
                    Fault("{}: {} is a {} unit; a boss wave spawns FlyBoss units only", where, UnitName(id), *kind);
                // A boss wave's spawn ranges are not matched against the unit, so the checks below
                // are for the other levels only.
                continue;
            }
            if (!IsWaveEnemyKind(*kind)) {
                Fault("{}: {} is a {} unit, which a wave cannot spawn", where, UnitName(id), *kind);
                continue;
            }
            if (wave.enemies.empty()) continue;  // reported above
            // One suitable spawn point in the wave is enough. An assault unit in a wave with only
            // Far points is reported; adding a single Mid point clears the fault.
            const bool usable = std::any_of(wave.enemies.begin(), wave.enemies.end(),
                                            [&](const EnemyPoint& s) { return SpawnSuits(*kind, s, kind_); });
            if (!usable)
                Fault("{}: no spawn point suits {} ({} units spawn at {})", where, UnitName(id), *kind,
                      AllowedText(*kind));
        }
    }

    // Run calls this for farm levels too, so they need allies and a first enemy just as sniper
    // missions do. The rules that need no presets come before the null test, so they hold without
    // a preset library.
    void CheckSniper() {
        if (level_.allyPoints.empty()) Fault("allyPoints: a sniper level needs at least one ally");
        if (level_.withoutEnemy) Fault("withoutEnemy: a sniper level with it set spawns no ally and no enemy");
        // A level without waypoints, or a first waypoint without waves, has been reported by the
        // earlier checks; the guards here only keep index 0 valid.
        if (!level_.waypoints.empty()) {
            const Waypoint& first = level_.waypoints[0];
            if (first.noEnemy) Fault("waypoints[0]: noEnemy on a sniper level's first waypoint spawns no ally");
            if (!first.waves.empty() && first.waves[0].idUnitPresets.empty())
                Fault("waypoints[0].waves[0]: a sniper level needs at least one enemy in its first wave");
        }
        if (!presets_) return;
        for (std::size_t a = 0; a < level_.allyPoints.size(); ++a) {
            const int id = level_.allyPoints[a].idUnitPreset;
            const std::string where = fmt::format("allyPoints[{}].idUnitPreset", a);
            // An id that cannot be looked up already has its fault from KindOf, so only a kind
            // that was found is compared.
            if (const auto kind = KindOf(id, where); kind && *kind != TypeUnit::Ally)
                Fault("{}: {} is a {} unit, not an Ally", where, UnitName(id), *kind);
        }
    }

    const Holder& level_;
    LevelKind kind_;
    const PresetLibrary* presets_;
    std::vector<std::string> faults_;
};

// An empty string is refused, since all_of would accept it; that keeps "level.json", which has no
// number, from counting as a campaign level.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view LevelKindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::Campaign: return "campaign";
        case LevelKind::Boss: return "boss";
        case LevelKind::Sniper: return "sniper";
        case LevelKind::Farm: return "farm";
        case LevelKind::Test: return "test";
    }
    // Reached only by a value cast from outside the enumeration, since each named kind returns
    // above.
    return "unknown";
}

// Cuts the name to its stem and matches prefixes at the stem's start: "levels/level12.json"
// becomes "level12", leaves "12" and gives Campaign. "bosslevel4" cannot pass as a campaign level,
// because it does not begin with "level". Only '/' separates folders, and upper and lower case
// must match.
std::optional<LevelKind> LevelKindFromFileName(std::string_view fileName) {
    std::string_view stem = fileName;
    if (const auto slash = stem.find_last_of('/'); slash != std::string_view::npos) stem.remove_prefix(slash + 1);
    if (stem.ends_with(".json")) stem.remove_suffix(5);

    auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (!stem.starts_with(prefix)) return std::nullopt;
        return stem.substr(prefix.size());
    };
    if (stem == "level_test") return LevelKind::Test;
    if (auto rest = after("sniperCompanylevel"); rest && AllDigits(*rest)) return LevelKind::Sniper;
    // Farm levels are named rather than numbered, so any text will do here as long as there is
    // some.
    if (auto rest = after("sniperlevel"); rest && !rest->empty()) return LevelKind::Farm;
    if (auto rest = after("bosslevel"); rest && AllDigits(*rest)) return LevelKind::Boss;
    if (auto rest = after("level"); rest && AllDigits(*rest)) return LevelKind::Campaign;
    return std::nullopt;
}

// The checker lives only for this call, so the level and the presets need to stay valid no longer
// than that.
std::vector<std::string> ValidateLevel(const BaseLevelBuilder::BaseLevelHolder& level, LevelKind kind,
                                       const PresetLibrary* presets) {
    return Checker(level, kind, presets).Run();
}

// Compares whole names without a folder: "level3.json" counts as shipped, "levels/level3.json" or
// "level03.json" does not. The upper bound is included, so 30 names are looked for, and faults
// come in level order.
std::vector<std::string> MissingLevelFiles(const std::vector<std::string>& shippedFileNames) {
    std::vector<std::string> faults;
    for (int n = 1; n <= kLastSelectableCampaignLevel; ++n) {
        const std::string file = fmt::format("level{}.json", n);
        if (std::find(shippedFileNames.begin(), shippedFileNames.end(), file) == shippedFileNames.end())
            faults.push_back(fmt::format("levels/{}: missing; the level selection loads campaign level {} from it", file, n));
    }
    return faults;
}
