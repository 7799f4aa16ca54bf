#pragma once
// Ducking behind cover and standing up from it. At a high cover the unit steps sideways between its
// hide and stand positions; at a low one only its pose changes.
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/units/strategy/StrategyBase.h"

namespace cover_strategies {
inline constexpr float kDuration = 0.75f;  // whatever the row says
inline constexpr float kStepSpeed = 2.0f;  // units per second of smoothed frame time
inline constexpr const char* kStandCrouch = "StandCrouch";
inline constexpr const char* kStandLeftCrouch = "StandLeftCrouch";
}  // namespace cover_strategies

class HideStrategy : public StrategyBase {
public:
    HideStrategy(float duration, std::string crouchKey, std::string aimKey,
                 std::shared_ptr<engine::ReactiveProperty<bool>> highCover,
                 std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> hidePosition);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Hide; }
    void Hide(BaseUnitPm& unit);

private:
    std::string _crouchKey;
    std::string _aimKey;
    std::shared_ptr<engine::ReactiveProperty<bool>> _highCover;
    std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> _hidePosition;
};

class RiseStrategy : public StrategyBase {
public:
    RiseStrategy(float duration, std::string crouchKey, std::shared_ptr<engine::ReactiveProperty<bool>> highCover,
                 std::shared_ptr<engine::ReactiveProperty<bool>> leftStandPosition,
                 std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> standPosition);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Rise; }
    void Rise(BaseUnitPm& unit);

private:
    std::string _crouchKey;
    std::shared_ptr<engine::ReactiveProperty<bool>> _highCover;
    std::shared_ptr<engine::ReactiveProperty<bool>> _leftStandPosition;
    std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> _standPosition;
};
