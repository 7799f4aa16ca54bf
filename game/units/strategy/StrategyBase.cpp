/*
 * Reads the current engine's frame time, which the steps' timers add up.
 */
#include "game/units/strategy/StrategyBase.h"

#include "engine/core/Engine.h"

float StrategyBase::DeltaTime() { return engine::Engine::Current().time().deltaTime(); }
