#pragma once
// Decides where the enemies of one step fight. The step has shooting points (a hide position behind
// cover, a stand position to shoot from, a range class, flags). When the enemies engage, at most
// `enemyOnScreen` units waiting on their spawns are sent to free points reachable from those spawns;
// a death fills the gap with another waiting unit; a unit that asks for another point moves one range
// class closer to the player.
//
// A unit counts as waiting only while it stands on a spawn (within 0.5), so a unit that has walked
// off is never picked again. Order classes: 0 normal, 1 held back for replacements, 2 only while few
// units are left.
//
// The level builds one per step with enemies, hands it the list of spawned enemies (shared with the
// spawners) and disposes it with the step; disposal gives the dead bodies' views back to the pool
// and empties the shared list.
#include <memory>
#include <set>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/enums/EnemyPointRangeType.h"
#include "game/units/BaseUnitPm.h"

class Commander : public BaseDisposable {
public:
    using UnitPtr = BaseUnitPm::UnitPtr;
    using UnitList = std::vector<UnitPtr>;

    // The per-position lists run in parallel with `positions`; the per-entry lists with `spawn`.
    struct Ctx {
        std::vector<engine::Vector3> positions;        // hide positions of the shooting points
        std::vector<engine::Vector3> spawn;            // per enemy entry
        std::vector<engine::Vector3> spawnExitPoints;  // per entry: the first walk target off the spawn
        std::vector<std::vector<engine::Vector3>> spawnFirePoints;  // per entry, in preference order
        std::vector<int> typeRangePositions;           // EnemyPointRangeType numbers
        std::vector<bool> isHighCover;
        std::vector<bool> isLocked;  // empty: nothing is locked
        std::vector<bool> isLeftStand;
        std::vector<engine::Vector3> highCoverPositions;  // stand positions
        int enemyOnScreen = 3;
        std::shared_ptr<ReactiveEvent<bool>> playerOnPoint;  // carried
        std::shared_ptr<ReactiveEvent<bool>> onTriggerEnemy;
        std::shared_ptr<BaseUnitPm::UnitEvent> onDead;
        std::shared_ptr<BaseUnitPm::UnitEvent> onChangeRangeType;
    };

    class ShootingPoint {
    public:
        ShootingPoint(engine::Vector3 position, int typeRange, bool highCover, engine::Vector3 coverPosition,
                      bool leftStand, bool isLocked)
            : Position(position),
              CoverPosition(coverPosition),
              HighCover(highCover),
              LeftStand(leftStand),
              TypeRange(typeRange),
              IsLocked(isLocked) {}

        bool IsOccupied() const { return Unit != nullptr; }
        void Occupy(UnitPtr unit) { Unit = std::move(unit); }
        void Release() { Unit = nullptr; }

        UnitPtr Unit;
        engine::Vector3 Position;       // where the unit hides
        engine::Vector3 CoverPosition;  // where it stands to shoot
        bool HighCover = false;
        bool LeftStand = false;
        int TypeRange = 0;
        bool IsLocked = false;
    };

    static constexpr float kOnSpawnDistance = 0.5f;

    explicit Commander(Ctx ctx);

    void SetUnits(std::shared_ptr<UnitList> units) { _units = std::move(units); }

    // The engage pass; the value is not looked at.
    void AssignUnits(bool value);
    // One replacement: the first waiting unit (order 1 included) that finds a free point.
    bool AssignSingleUnit();
    void MoveToNextZone(const UnitPtr& unit);
    void OnShootingPointFreed(const ShootingPoint& point);
    void AssignUnitToShootingPoint(engine::Vector3 spawnPosition, engine::Vector3 shootingPosition);
    void ReleasePoint(const UnitPtr& unit);
    void OnUnitDead(const UnitPtr& unit);

    // None when there is no such point.
    ShootingPoint* GetShootingPointByPosition(engine::Vector3 position);
    ShootingPoint* GetShootingPointByUnit(const UnitPtr& unit);
    std::vector<ShootingPoint*> GetShootingPointsByZone(int rangeType);
    // The nearest spawn closer than 0.5, or -1.
    int FindClosestSpawnPoint(engine::Vector3 unitPosition) const;

    // For tests and debug views.
    const std::vector<ShootingPoint>& shootingPoints() const { return _shootingPoints; }
    const std::shared_ptr<UnitList>& units() const { return _units; }
    const UnitList& unitsForClear() const { return _unitsForClear; }
    bool IsAssigned(const UnitPtr& unit) const { return _assignedUnits.count(unit) > 0; }
    int assignedCount() const { return static_cast<int>(_assignedUnits.size()); }
    bool beginningSpawn = true;

protected:
    void OnDispose() override;

private:
    void Init();
    void InitializeShootingPoints();
    // The engage walk: units by order class; `skipReserve` holds order-1 units back; at most
    // `limit` assignments.
    int AssignWaiting(bool skipReserve, int limit);
    // Sends a unit standing on a spawn to that spawn's first free fire point.
    bool TryAssignFromSpawn(const UnitPtr& unit);

    Ctx _ctx;
    std::vector<ShootingPoint> _shootingPoints;
    std::shared_ptr<UnitList> _units;
    UnitList _unitsForClear;
    std::set<UnitPtr> _assignedUnits;
};
