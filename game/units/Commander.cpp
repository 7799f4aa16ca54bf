/*
 * Keeps two records in step: the unit held by each shooting point, and the set of units sent out,
 * whose size is weighed against the on-screen limit. The engage event sends waiting units by order
 * class, a death frees a point and refills the gap, and a range request moves a unit closer and
 * may offer its old point to a waiting one. Each sending path occupies the point before it orders
 * the walk. The points are built once and never resized until disposal, so pointers to them hold
 * in between. Nothing is sent until SetUnits supplies a filled list.
 */
#include "game/units/Commander.h"

#include <algorithm>
#include <string_view>

#include "game/presets/CheckedAccess.h"

namespace {

using engine::Vector3;

// Checked access into the step's parallel lists (by value, so it also serves vector<bool>).
template <class T>
T At(const std::vector<T>& items, int index, std::string_view collection) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        preset_access::ThrowOutOfRange(collection, index, items.size());
    return items[static_cast<std::size_t>(index)];
}

// Steps one class at a time, Far to Mid and Mid to Close; Close and unknown numbers give -1, which
// callers take as nowhere to go.
int CloserRange(int rangeType) {
    switch (static_cast<EnemyPointRangeType>(rangeType)) {
        case EnemyPointRangeType::Far: return static_cast<int>(EnemyPointRangeType::Mid);
        case EnemyPointRangeType::Mid: return static_cast<int>(EnemyPointRangeType::Close);
        default: return -1;
    }
}

}  // namespace

Commander::Commander(Ctx ctx) : _ctx(std::move(ctx)), _units(std::make_shared<UnitList>()) {
    InitializeShootingPoints();
    Init();
}

void Commander::Init() {
    // Plain object: the handles stop the callbacks when the commander goes.
    if (_ctx.onTriggerEnemy)
        AddDispose(_ctx.onTriggerEnemy->SubscribeWithSkip([this](const bool& value) { AssignUnits(value); }));
    if (_ctx.onDead)
        AddDispose(_ctx.onDead->SubscribeWithSkip([this](const UnitPtr& unit) { OnUnitDead(unit); }));
    if (_ctx.onChangeRangeType)
        AddDispose(_ctx.onChangeRangeType->SubscribeWithSkip([this](const UnitPtr& unit) { MoveToNextZone(unit); }));
}

// Each list read through At must be at least as long as the positions, or building throws; only an
// empty lock list is accepted, as all unlocked.
void Commander::InitializeShootingPoints() {
    _shootingPoints.clear();
    const int count = static_cast<int>(_ctx.positions.size());
    _shootingPoints.reserve(_ctx.positions.size());
    for (int i = 0; i < count; ++i) {
        const bool locked = !_ctx.isLocked.empty() && At(_ctx.isLocked, i, "Commander.isLocked");
        _shootingPoints.emplace_back(_ctx.positions[static_cast<std::size_t>(i)],
                                     At(_ctx.typeRangePositions, i, "Commander.typeRangePositions"),
                                     At(_ctx.isHighCover, i, "Commander.isHighCover"),
                                     At(_ctx.highCoverPositions, i, "Commander.highCoverPositions"),
                                     At(_ctx.isLeftStand, i, "Commander.isLeftStand"), locked);
    }
}

// --- lookups ----------------------------------------------------------------------------------------

Commander::ShootingPoint* Commander::GetShootingPointByPosition(Vector3 position) {
    // Compares squared distance, so 1e-10 means within 0.00001 units: positions must be copies of
    // the same point, not merely near it.
    for (ShootingPoint& point : _shootingPoints)
        if ((point.Position - position).sqrMagnitude() < 1e-10f) return &point;
    return nullptr;
}

Commander::ShootingPoint* Commander::GetShootingPointByUnit(const UnitPtr& unit) {
    if (!unit) return nullptr;
    for (ShootingPoint& point : _shootingPoints)
        if (point.Unit == unit) return &point;
    return nullptr;
}

std::vector<Commander::ShootingPoint*> Commander::GetShootingPointsByZone(int rangeType) {
    std::vector<ShootingPoint*> points;
    for (ShootingPoint& point : _shootingPoints)
        if (point.TypeRange == rangeType) points.push_back(&point);
    return points;
}

int Commander::FindClosestSpawnPoint(Vector3 unitPosition) const {
    int best = -1;
    // Starting from the limit with a strict comparison rejects a unit exactly 0.5 away. With
    // spawns at 0.4 and 0.2 the second wins; on a tie the lower index stays.
    float bestDistance = kOnSpawnDistance;
    for (std::size_t i = 0; i < _ctx.spawn.size(); ++i) {
        const float distance = Vector3::Distance(_ctx.spawn[i], unitPosition);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// --- assignment -------------------------------------------------------------------------------------

bool Commander::TryAssignFromSpawn(const UnitPtr& unit) {
    // The assigned check matters because a unit just sent still stands on its spawn and would
    // otherwise be given a second point.
    if (!unit || unit->isDead() || IsAssigned(unit)) return false;
    const int spawnIndex = FindClosestSpawnPoint(unit->Position());
    if (spawnIndex < 0) return false;
    for (const Vector3& position : At(_ctx.spawnFirePoints, spawnIndex, "Commander.spawnFirePoints")) {
        ShootingPoint* point = GetShootingPointByPosition(position);
        // A fire point that matches no shooting point is passed over like an occupied one. Locks
        // are not consulted here; they only restrict moves between zones.
        if (!point || point->IsOccupied()) continue;
        point->Occupy(unit);
        _assignedUnits.insert(unit);
        unit->MoveToPoint(point->Position, At(_ctx.spawnExitPoints, spawnIndex, "Commander.spawnExitPoints"),
                          point->LeftStand, point->HighCover, point->TypeRange, point->CoverPosition);
        return true;
    }
    return false;
}

int Commander::AssignWaiting(bool skipReserve, int limit) {
    if (!_units) return 0;
    // Counts the whole shared list, units already fighting included, and is fixed before the walk
    // starts.
    const int size = static_cast<int>(_units->size());
    UnitList ordered = *_units;  // sending a unit may change the shared list
    // A stable sort keeps list order within an order class, so earlier entries go first; null
    // entries sort as class 0 and are skipped below.
    std::stable_sort(ordered.begin(), ordered.end(), [](const UnitPtr& a, const UnitPtr& b) {
        return (a ? a->GetOrderUnit() : 0) < (b ? b->GetOrderUnit() : 0);
    });
    int assigned = 0;
    for (const UnitPtr& unit : ordered) {
        if (!unit) continue;
        const int order = unit->GetOrderUnit();
        if (skipReserve && order == 1) continue;
        // The division is whole: with 3 on screen the bound is 1, so a class 2 unit goes only when
        // it is the last in the list; with 6 it goes at 3 or fewer.
        if (order == 2 && size > _ctx.enemyOnScreen / 2) continue;
        // The limit bounds successful sends in this pass; units that find no free point do not use
        // it up.
        if (assigned >= limit) break;
        if (TryAssignFromSpawn(unit)) ++assigned;
    }
    return assigned;
}

void Commander::AssignUnits(bool /*value*/) {
    AssignWaiting(true, _ctx.enemyOnScreen);
    beginningSpawn = false;
}

bool Commander::AssignSingleUnit() { return AssignWaiting(false, 1) > 0; }

void Commander::OnShootingPointFreed(const ShootingPoint& point) {
    const Vector3 position = point.Position;  // the point may be any of ours; keep the value
    // Only the first spawn whose fire list holds the point is tried. If nobody waits there, the
    // point stays free even when another spawn could reach it.
    for (std::size_t i = 0; i < _ctx.spawnFirePoints.size(); ++i) {
        const auto& firePoints = _ctx.spawnFirePoints[i];
        const bool reachable = std::any_of(firePoints.begin(), firePoints.end(),
                                           [&](const Vector3& p) { return (p - position).sqrMagnitude() < 1e-10f; });
        if (!reachable) continue;
        AssignUnitToShootingPoint(At(_ctx.spawn, static_cast<int>(i), "Commander.spawn"), position);
        return;
    }
}

void Commander::AssignUnitToShootingPoint(Vector3 spawnPosition, Vector3 shootingPosition) {
    if (!_units) return;
    // A unit already holding a point may still stand on its spawn in the frame it was sent; taking
    // it again would leave its first point held for good.
    UnitPtr unit;
    for (const UnitPtr& candidate : *_units)
        if (candidate && !candidate->isDead() && !IsAssigned(candidate) &&
            Vector3::Distance(candidate->Position(), spawnPosition) < kOnSpawnDistance) {
            unit = candidate;
            break;
        }
    // The unit is chosen before the point is checked, and both exits come before any state
    // changes, so a failed try leaves no trace.
    if (!unit) return;
    ShootingPoint* point = GetShootingPointByPosition(shootingPosition);
    if (!point || point->IsOccupied()) return;
    point->Occupy(unit);
    _assignedUnits.insert(unit);
    // The exit belongs to the spawn nearest the unit, which may differ from the requested one when
    // spawns lie close together. The given position serves when no spawn is in range.
    const int standsOn = FindClosestSpawnPoint(unit->Position());
    const Vector3 exit = standsOn >= 0 ? At(_ctx.spawnExitPoints, standsOn, "Commander.spawnExitPoints") : spawnPosition;
    unit->MoveToPoint(point->Position, exit, point->LeftStand, point->HighCover, point->TypeRange,
                      point->CoverPosition);
}

// A unit without a point, a sniper, or a unit on a locked or Close point stays where it is.
void Commander::MoveToNextZone(const UnitPtr& unit) {
    ShootingPoint* old = GetShootingPointByUnit(unit);
    if (!old || old->IsLocked || unit->GetTypeUnit() == TypeUnit::Sniper ||
        old->TypeRange == static_cast<int>(EnemyPointRangeType::Close))
        return;
    const int next = CloserRange(old->TypeRange);
    if (next < 0) return;
    ShootingPoint* target = nullptr;
    // Takes the first free, unlocked point in list order, not the nearest one.
    for (ShootingPoint& point : _shootingPoints)
        if (point.TypeRange == next && !point.IsOccupied() && !point.IsLocked) {
            target = &point;
            break;
        }
    if (!target) return;

    // Nothing is released until a target is found, so a refused move keeps the old point. The unit
    // stays in the assigned set, as it only changes places.
    old->Release();
    target->Occupy(unit);
    unit->MoveToPoint(target->Position, target->LeftStand, target->HighCover, target->TypeRange,
                      target->CoverPosition);
    // With 3 allowed and 2 assigned the vacated point is offered to a waiting unit; at 3 it is
    // left empty.
    if (assignedCount() < _ctx.enemyOnScreen) OnShootingPointFreed(*old);
}

void Commander::ReleasePoint(const UnitPtr& unit) {
    if (!unit) return;
    for (ShootingPoint& point : _shootingPoints)
        if (point.Unit == unit) point.Release();
}

void Commander::OnUnitDead(const UnitPtr& unit) {
    if (!unit) return;
    // Kept for disposal once, even if its death is announced twice.
    if (std::find(_unitsForClear.begin(), _unitsForClear.end(), unit) == _unitsForClear.end())
        _unitsForClear.push_back(unit);
    // The point, the set and the list must all drop the unit before the gap is counted. With 3
    // allowed and 3 assigned, a death leaves 2 and a gap of 1; counted earlier, it would be 0. The
    // shorter list can also let class 2 units through.
    ReleasePoint(unit);
    _assignedUnits.erase(unit);
    if (_units) _units->erase(std::remove(_units->begin(), _units->end(), unit), _units->end());
    const int gaps = _ctx.enemyOnScreen - assignedCount();
    // A zero or negative gap skips the loop, and the disposed check is repeated because sending a
    // unit may run outside code.
    for (int i = 0; i < gaps && !isDisposed(); ++i)
        if (!AssignSingleUnit()) break;  // nobody else is waiting on a spawn with a free point
}

void Commander::OnDispose() {
    // The bodies are moved out first, so the member is already empty while they are disposed, last
    // death first. Units still alive are dropped from the lists but not disposed here.
    const UnitList bodies = std::move(_unitsForClear);
    _unitsForClear.clear();
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
        if (*it) (*it)->Dispose();
    // Cleared in place rather than replaced, so the other holders of the list see it empty too.
    if (_units) _units->clear();
    _assignedUnits.clear();
    _shootingPoints.clear();
}
