#include "game/sound/EnemySoundController.h"

#include "game/core/ReactiveExtensions.h"
#include "game/sound/SoundManager.h"

void EnemySoundController::TryQueueSound(const engine::AudioClipPtr& clip, const engine::Vector3& position) {
    if (!clip) return;
    if (!_playedClipNames.insert(clip->name()).second) return;
    _clipQueue.emplace_back(clip, position);
    TryPlayNext();
}

void EnemySoundController::Reset() {
    _playedClipNames.clear();
    _clipQueue.clear();
    _isPlaying = false;
}

void EnemySoundController::ResetForTests() {
    Reset();
    ++_generation;
}

void EnemySoundController::TryPlayNext() {
    if (_isPlaying || _clipQueue.empty()) return;
    auto [clip, position] = std::move(_clipQueue.front());
    _clipQueue.pop_front();
    _isPlaying = true;
    // The gap is armed before playing, so a missing sound manager (which throws below) does not leave
    // the queue stuck with the flag set. The handle is dropped on purpose: nothing cancels the gap.
    const uint64_t generation = _generation;
    ReactiveExtensions::DelayedCall(clip->length() + kGapSeconds, [generation] {
        if (generation != _generation) return;
        _isPlaying = false;
        TryPlayNext();
    });
    SoundManager::Instance->PlayClipAtPoint(clip, position, kVolume);
}
