#pragma once
// The common shape of a step: a duration, the time spent in the current turn, and whether the next
// Execute is the first of a turn.
#include "game/units/strategy/IUnitStrategy.h"

class StrategyBase : public IUnitStrategy {
public:
    float GetDuration() override { return _duration; }
    void Dispose() override {}

    float elapsedTime() const { return _elapsedTime; }
    bool isStart() const { return _isStart; }

protected:
    explicit StrategyBase(float duration) : _duration(duration) {}

    // Scaled seconds of this frame.
    static float DeltaTime();
    // Ready for the next turn.
    void ResetTurn() {
        _elapsedTime = 0.0f;
        _isStart = true;
        _isEnd = false;
    }

    float _duration = 0.0f;
    float _elapsedTime = 0.0f;
    bool _isStart = true;
    bool _isEnd = false;
};
