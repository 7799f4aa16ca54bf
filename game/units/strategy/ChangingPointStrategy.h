#pragma once
// The boss's flight from where it hovers to its next cover point: it rises, drifts across with a
// slight wobble, and settles, over the row's duration.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/units/strategy/StrategyBase.h"

class ChangingPointStrategy : public StrategyBase {
public:
    static constexpr float kMaxHeight = 2.0f;
    static constexpr float kAscentShare = 0.25f;
    static constexpr float kDescentShare = 0.25f;

    ChangingPointStrategy(float duration, std::shared_ptr<std::vector<engine::Vector3>> coverPoints,
                          std::shared_ptr<engine::ReactiveProperty<int>> nextCoverIndex, std::string flyKey,
                          std::shared_ptr<engine::ReactiveProperty<bool>> secondPhase);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::ChangeCover; }
    void Change(BaseUnitPm& unit);
    // A straight line with a parabolic lift; nothing calls it.
    void Change1(BaseUnitPm& unit);

    static const engine::AnimationCurve& StartCurve();
    static const engine::AnimationCurve& EndCurve();
    static const engine::AnimationCurve& WobbleCurve();

private:
    engine::Vector3 CoverPoint() const;

    std::shared_ptr<std::vector<engine::Vector3>> _coverPoints;
    std::shared_ptr<engine::ReactiveProperty<int>> _nextCoverIndex;
    std::string _flyKey;
    std::shared_ptr<engine::ReactiveProperty<bool>> _secondPhase;
    engine::Vector3 _startPosition;
    engine::Vector3 _horizontalPosition;
    float _moveTimer = 0.0f;
};
