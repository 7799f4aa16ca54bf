/*
 * Flies a unit to the current cover point by adding a height curve to a horizontal drift. On a
 * turn's first call Execute records the start position and raises the fly flag; each call then
 * advances the clock and has Change place the unit. The point of the following flight is chosen
 * only when this one is over, because CoverPoint reads the shared index anew on each drifting
 * frame.
 */
#include "game/units/strategy/ChangingPointStrategy.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/units/BaseUnitPm.h"

namespace {

engine::Keyframe Key(float time, float value, float tangent) { return engine::Keyframe(time, value, tangent, tangent); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

const engine::AnimationCurve& ChangingPointStrategy::StartCurve() {
    static const engine::AnimationCurve curve{Key(0.0f, 0.0f, 0.224788f), Key(0.890417f, 0.9523401f, -1.71777f),
                                              Key(1.0f, 1.0f, -2.710599f)};
    return curve;
}

// The last key is 0.009174347 rather than 0, so at the end the unit is about 0.018 units above its
// horizontal position.
const engine::AnimationCurve& ChangingPointStrategy::EndCurve() {
    static const engine::AnimationCurve curve{
        Key(0.0f, 1.0f, 0.01223246f),         Key(0.3126321f, 0.9964992f, -0.5689211f),
        Key(0.426966f, 0.6264507f, -4.113055f), Key(0.47744f, 0.3872334f, 0.6109812f),
        Key(0.8207082f, 0.2350483f, 0.2530927f), Key(1.0f, 0.009174347f, -1.259812f)};
    return curve;
}

const engine::AnimationCurve& ChangingPointStrategy::WobbleCurve() {
    static const engine::AnimationCurve curve{Key(0.0f, 1.004578f, -0.550411f), Key(0.129184f, 0.9488227f, 0.3979537f),
                                              Key(0.5041736f, 1.018508f, -0.1548995f),
                                              Key(0.6790822f, 0.9380358f, -0.03460646f),
                                              Key(1.0f, 1.0f, -0.1405426f)};
    return curve;
}

ChangingPointStrategy::ChangingPointStrategy(float duration, std::shared_ptr<std::vector<engine::Vector3>> coverPoints,
                                             std::shared_ptr<engine::ReactiveProperty<int>> nextCoverIndex,
                                             std::string flyKey,
                                             std::shared_ptr<engine::ReactiveProperty<bool>> secondPhase)
    : StrategyBase(duration),
      _coverPoints(std::move(coverPoints)),
      _nextCoverIndex(std::move(nextCoverIndex)),
      _flyKey(std::move(flyKey)),
      _secondPhase(std::move(secondPhase)) {}

// Without a list the start position is returned, so the unit does not drift. The index is checked
// by at, which throws when it is out of range.
engine::Vector3 ChangingPointStrategy::CoverPoint() const {
    const int index = _nextCoverIndex ? _nextCoverIndex->Value() : 0;
    if (!_coverPoints) return _startPosition;
    return _coverPoints->at(static_cast<std::size_t>(index));
}

bool ChangingPointStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        // Every flight starts its drift from the beginning.
        _moveTimer = 0.0f;
        _startPosition = unit.Position();
        _horizontalPosition = _startPosition;
        unit.SetBoolAnimation(true, _flyKey);
    }
    _elapsedTime += DeltaTime();
    Change(unit);
    if (_elapsedTime < _duration) return false;
    if (_nextCoverIndex) {
        const int current = _nextCoverIndex->Value();
        // From any other point the next flight returns to point 0; from point 0 the next one is
        // drawn at random.
        _nextCoverIndex->SetValue(current != 0 ? 0 : engine::Engine::Current().random().Range(1, 3));
    }
    if (!_secondPhase || !_secondPhase->Value()) unit.SetBoolAnimation(false, _flyKey);
    ResetTurn();
    return true;
}

void ChangingPointStrategy::Change(BaseUnitPm& unit) {
    engine::Transform* t = unit.Transform();
    if (!t) return;
    // A flight of no length lands at once rather than dividing by zero.
    const float t01 = _duration > 0.0f ? Clamp01(_elapsedTime / _duration) : 1.0f;
    float offset = 0.0f;
    // With a duration of 4 seconds the unit climbs on the spot during the first, drifts for the
    // next two and settles in the last.
    if (t01 < kAscentShare) {
        offset = StartCurve().Evaluate(t01 / kAscentShare) * kMaxHeight;
    } else if (t01 > 1.0f - kDescentShare) {
        offset = EndCurve().Evaluate((t01 - (1.0f - kDescentShare)) / kDescentShare) * kMaxHeight;
    } else if (t01 > kAscentShare) {
        // Evaluated at the progress of the whole flight, not of the drift, so only the stretch
        // from 0.25 to 0.75 of this curve is used.
        offset = WobbleCurve().Evaluate(t01) * kMaxHeight;
        _moveTimer += DeltaTime();
        const float cruise = _duration - kAscentShare * _duration - kDescentShare * _duration;
        // The drift has its own timer: a duration of 4 seconds leaves 4 - 1 - 1 = 2 for it, so 1
        // second on the timer puts the unit halfway.
        const float h = cruise > 0.0f ? Clamp01(_moveTimer / cruise) : 1.0f;
        _horizontalPosition = _startPosition + (CoverPoint() - _startPosition) * h;
    } else {
        // Reached at a progress of exactly 0.25, where the unit keeps its position for that frame.
        return;
    }
    t->SetPosition(_horizontalPosition + engine::Vector3::up * offset);
}

// The lift is 0 at both ends and peaks halfway at 4 * 2 * 0.5 * 0.5 = 2, the maximum height.
void ChangingPointStrategy::Change1(BaseUnitPm& unit) {
    engine::Transform* t = unit.Transform();
    if (!t) return;
    const float t01 = _duration > 0.0f ? Clamp01(_elapsedTime / _duration) : 1.0f;
    const engine::Vector3 line = _startPosition + (CoverPoint() - _startPosition) * t01;
    t->SetPosition(line + engine::Vector3::up * (4.0f * kMaxHeight * t01 * (1.0f - t01)));
}
