/*
 * Turns one strategy row into a new queue step chosen by the row's type, with animation keys from
 * BaseUnitPm and the context, view and rig from the unit. Each call builds its own step, so two
 * rows of the same type do not share timers.
 */
#include "game/units/strategy/StrategyFactory.h"

#include "game/units/BaseUnitPm.h"
#include "game/units/strategy/Attack2Strategy.h"
#include "game/units/strategy/BarrelRollStrategy.h"
#include "game/units/strategy/BurstShootStrategy.h"
#include "game/units/strategy/CoverStrategies.h"
#include "game/units/strategy/ReloadStrategy.h"
#include "game/units/strategy/ShootStrategy.h"
#include "game/units/strategy/WaitStrategy.h"

UnitStrategyPtr StrategyFactory::Create(const UnitStrategy& row, BaseUnitPm& unit) {
    const BaseUnitPm::Ctx& ctx = unit.ctx();
    engine::Ref<EnemyUnitView> view(unit.view());
    engine::Ref<EnemyRigController> rig(unit.rigController());
    constexpr const char* crouch = BaseUnitPm::CROUCH_KEY;
    constexpr const char* aim = BaseUnitPm::AIM_KEY;
    constexpr const char* shooting = BaseUnitPm::SHOOTING_KEY;
    switch (row.Type()) {
        case StrategyType::Hide:
            return std::make_shared<HideStrategy>(row.Duration(), crouch, aim, unit._highCover, unit._hidePosition);
        case StrategyType::Shoot:
            return std::make_shared<ShootStrategy>(row, shooting, aim, ctx, view, rig, unit.shotLayer());
        case StrategyType::Reload:
            // Passes the whole preset, from which the step reads the weapon type to scale the
            // reload clip.
            return std::make_shared<ReloadStrategy>(row.Duration(), BaseUnitPm::RELOAD_KEY, ctx.preset);
        case StrategyType::Rise:
            return std::make_shared<RiseStrategy>(row.Duration(), crouch, unit._highCover, unit._leftStandPosition,
                                                  unit._standPosition);
        case StrategyType::Wait: return std::make_shared<WaitStrategy>(row.Duration(), rig);
        case StrategyType::BurstShoot:
            return std::make_shared<BurstShootStrategy>(row, shooting, aim, ctx, view, rig, unit.shotLayer());
        // Takes no shot layer, as this step casts no ray.
        case StrategyType::FakeShoot: return std::make_shared<FakeShootStrategy>(row, shooting, aim, ctx, view, rig);
        case StrategyType::ScaleBurstShoot:
            return std::make_shared<ScaleBurstShootStrategy>(row, shooting, aim, ctx, view, rig, unit.shotLayer(),
                                                             unit._tupeCurrentZone);
        case StrategyType::BarrelRoll: {
            // The row's duration is not passed on; the step gets a fixed 1.0f.
            auto step = std::make_shared<BarrelRollStrategy>(1.0f, BaseUnitPm::KAMIKAZE_KEY, ctx.preset, ctx.aimTarget,
                                                             view);
            // Written when the step is built, not when its turn comes, so it applies to the unit
            // from then on, and a later BarrelRoll row overwrites it.
            unit._origDistance = row.DistanceToAttack();
            return step;
        }
        case StrategyType::RocketShot:
            return std::make_shared<RocketShot>(ctx.targetDamageObservable, ctx, view, rig);
        // Types with no case, Dash among them, give null, so the caller must check the result.
        default: return nullptr;
    }
}
