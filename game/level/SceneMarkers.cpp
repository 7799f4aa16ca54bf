/*
 * Computes the values the authoring markers derive from one another: gizmo lines from look limits,
 * a flat unit list from counted presets, and range classes from distances. An enemy point finds
 * its stand point in Awake and reclassifies itself in Update when it has moved. A stand point can
 * refresh the enemy points under its parent, which covers changes to its radii.
 */
#include "game/level/SceneMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "game/presets/UnitPreset.h"

std::vector<CameraPoint::GizmoLine> CameraPoint::GizmoLines() const {
    using engine::Quaternion;
    using engine::Vector3;
    const engine::Transform& t = transform();
    const Vector3 from = t.position();
    // Turned in the marker's own frame, then carried into the world.
    auto line = [&](float degrees, const Vector3& axis, const engine::Color& color) {
        const Vector3 local = Quaternion::AngleAxis(degrees, axis) * Vector3::forward;
        return GizmoLine{from, from + t.TransformDirection(local) * kGizmoLength, color};
    };
    return {
        line(leftClamp, Vector3::up, engine::Color::red),
        line(rightClamp, Vector3::up, engine::Color::red),
        line(topClamp, Vector3::right, engine::Color::blue),
        line(botClamp, Vector3::right, engine::Color::blue),
    };
}

void Wave::FieldList() {
    // Clearing first keeps repeated validation from piling up units. Entries of 2 A and 1 B give
    // A, A, B; a count of zero or less adds nothing.
    unitPresets.clear();
    for (const EnemyLevel& entry : enemyPresets)
        for (int i = 0; i < entry.count; ++i) unitPresets.push_back(entry.preset);
}

void EnemyPoint::Awake() {
    if (_playerStandPoint) return;
    engine::Transform* parent = transform().parent();
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) return;
    // The search covers the marker's own parent as well as that parent's siblings, in child order,
    // and stops at the first stand point.
    for (engine::Transform* child : grandparent->children())
        if (auto* stand = child->gameObject().GetComponentInChildren<StandPoint>(true)) {
            _playerStandPoint = stand;
            return;
        }
}

void EnemyPoint::Update() {
    const engine::Vector3 position = transform().position();
    // Only the point's own movement counts; a moved stand point does not trigger this.
    if (position == _lastPosition) return;
    _lastPosition = position;
    UpdateRangeType();
}

void EnemyPoint::UpdateRangeType() {
    const StandPoint* stand = _playerStandPoint.get();
    if (!stand) return;
    const float d = engine::Vector3::Distance(transform().position(), stand->transform().position());
    // Each radius belongs to the nearer class, and the order of tests relies on close <= mid <=
    // far. With radii 5, 10 and 20, a distance of 10 is Mid, 20 is Far and 20.1 is None.
    if (d > stand->FarRangeRadius()) rangeType = RangeType::None;
    else if (d > stand->MidRangeRadius()) rangeType = RangeType::Far;
    else if (d > stand->CloseRangeRadius()) rangeType = RangeType::Mid;
    else rangeType = RangeType::Close;
}

void StandPoint::UpdateAllEnemyPoints() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    for (EnemyPoint* point : parent->gameObject().GetComponentsInChildren<EnemyPoint>(true)) point->UpdateRangeType();
}

void Enemy::UpdateTypeFromFirstPoint() {
    // Copies the class as it stands now; a later change to the point needs another call.
    const EnemyPoint* first = points.empty() ? nullptr : points.front().get();
    spawnPointType = first ? first->rangeType : EnemyPoint::RangeType::None;
}
