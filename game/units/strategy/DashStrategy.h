/*
 * Ties a timed queue step to a shared reactive speed value, which Execute writes and other holders
 * of the pointer can read.
 */
#pragma once
// The boss's dash: its flight runs 2.5 times faster for the row's duration.
#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "game/units/strategy/StrategyBase.h"

class IDashable {
public:
    virtual ~IDashable() = default;
    virtual void Dash() {}
};

class DashStrategy : public StrategyBase, public IDashable {
public:
    static constexpr float kDashFactor = 2.5f;

    DashStrategy(float duration, std::shared_ptr<engine::ReactiveProperty<float>> speedDash);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Dash; }
    void Dash() override;

private:
    // May be null; the step then only counts time.
    std::shared_ptr<engine::ReactiveProperty<float>> _speedDash;
};
