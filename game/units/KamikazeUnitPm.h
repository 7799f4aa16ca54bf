#pragma once
// A kamikaze carries a bomb instead of a gun and runs, level, at where its target stands, stopping
// its preset's attack distance short of it; then its barrel roll sets the bomb off.
#include <memory>

#include "game/units/BaseUnitPm.h"

class KamikazeUnitPm : public BaseUnitPm {
public:
    using BaseUnitPm::BaseUnitPm;
    using BaseUnitPm::MoveToPoint;

    void SetNextStrategy() override;
    void MoveToPoint(engine::Vector3 point, engine::Vector3 exitPoint, bool leftStandPosition, bool highCover,
                     int rangeType, engine::Vector3 standPosition) override;

    float distanceToChangePoint() const { return _distanceToChangePoint; }
    float fixedYposition() const { return _fixedYposition; }

protected:
    void OnDispose() override;
    void CreateUnit() override;
    void AddWeapon(const engine::Prefab* weapon) override;
    void StartAniamtion() override;
    void UpdateMove() override;

    std::shared_ptr<const KamikazeUnitPreset> _kamikazePreset;
    UnitStrategyPtr _previousStrategy;  // the step that has just finished
    int _countCover = 0;
    int _exitCountCover = 0;  // stays 0: from the first walk on, the kamikaze runs at its target
    float _distanceToChangePoint = 0.0f;
    float _fixedYposition = 0.0f;
    bool _hadStrategyLoop = false;
};
