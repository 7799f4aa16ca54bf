#pragma once
// Steps driven by hand, one Execute per frame at a binary-exact frame time, against a unit standing at
// the origin facing the player 10 units ahead.
#include <vector>

#include "game/units/strategy/StrategyFactory.h"
#include "tests/game/units/UnitFixture.h"

namespace unit_test {

class StepTest : public UnitTest {
public:
    static constexpr double kDt = 1.0 / 64.0;

protected:
    struct Turn {
        std::vector<int> shotCalls;  // calls (from 1) on which the unit fired
        int endCall = -1;            // the call that finished the step, -1 when it never did
        float damage = 0.0f;         // dealt to the player during the turn
    };

    std::shared_ptr<BaseUnitPm> Shooter(UniqueTypeUnit unique = UniqueTypeUnit::TerroristAK47,
                                        const char* gun = kRifle,
                                        InteractiveWeaponType type = InteractiveWeaponType::RIFLE) {
        // The unit's own queue only waits; the step under test is driven from outside.
        auto preset = MakePreset(TypeUnit::Rifleman, unique, {{Row(StrategyType::Wait, 1000.0f)}}, gun, type);
        return Spawn(preset);
    }

    UnitStrategyPtr Build(const UnitStrategy& row, BaseUnitPm& unit) { return StrategyFactory::Create(row, unit); }

    Turn RunTurn(IUnitStrategy& step, BaseUnitPm& unit, int maxCalls) {
        Turn turn;
        const std::size_t hitsBefore = playerDamage_.size();
        for (int call = 1; call <= maxCalls; ++call) {
            const int shotsBefore = Triggers(unit, "Shooting");
            engine_->Step(kDt);
            const bool done = step.Execute(unit);
            if (Triggers(unit, "Shooting") > shotsBefore) turn.shotCalls.push_back(call);
            if (done) {
                turn.endCall = call;
                break;
            }
        }
        for (std::size_t i = hitsBefore; i < playerDamage_.size(); ++i) turn.damage += playerDamage_[i].damage.Damage;
        return turn;
    }
};

}  // namespace unit_test
