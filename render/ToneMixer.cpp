/*
 * Turns play, stop and pause calls into a list of voices and adds those voices up into blocks of
 * samples. Play fetches or makes the clip's sound first and takes the lock only to add the voice;
 * Mix holds the lock for the whole block. Paused sources are remembered apart from their voices,
 * so a pause also reaches one-shots that start later.
 */
#include "render/ToneMixer.h"

#include <algorithm>
#include <cmath>

#include "render/Tones.h"

namespace render {

ToneMixer::Samples ToneMixer::SamplesOf(const engine::AudioSinkPlay& play) {
    // A clip is one name and one length: the first play's sound serves every later one.
    auto it = cache_.find(play.clip);
    if (it != cache_.end()) return it->second;
    auto samples = std::make_shared<const std::vector<float>>(MakeTone(play.clip, play.length, sampleRate_));
    cache_.emplace(play.clip, samples);
    return samples;
}

void ToneMixer::Play(const engine::AudioSinkPlay& play) {
    // A negative pitch plays forwards at the same speed: -1.5 gives 1.5.
    const double rate = std::fabs(static_cast<double>(play.pitch));
    Samples samples = rate > 0.01 ? SamplesOf(play) : nullptr;  // at pitch 0 nothing moves, so nothing sounds

    std::lock_guard lock(mutex_);
    const bool sourcePaused = std::find(paused_.begin(), paused_.end(), play.source) != paused_.end();
    if (!play.oneShot) {
        // The clip restarts, and the source's held one-shots go on with it.
        std::erase_if(voices_, [&](const Voice& v) { return v.source == play.source && !v.oneShot; });
        for (Voice& v : voices_)
            if (v.source == play.source) v.paused = false;
        std::erase(paused_, play.source);
    }
    // Checked only now, so a clip without sound still replaces the source's old one.
    if (!samples || samples->empty()) return;
    // Voices are added at the back and erasing keeps their order, so the first is the oldest.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    // A one-shot begun on a paused source waits for UnPause or for the source's next clip.
    voices_.push_back(Voice{play.source, std::move(samples), 0.0, rate, std::max(0.0f, play.gain), play.loop,
                            play.oneShot, play.oneShot && sourcePaused});
}

void ToneMixer::Stop(const void* source, bool clipOnly) {
    std::lock_guard lock(mutex_);
    // With `clipOnly` the source's one-shots play on and its pause stays in force.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source && (!clipOnly || !v.oneShot); });
    if (!clipOnly) std::erase(paused_, source);
}

void ToneMixer::Pause(const void* source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.paused = true;
    if (std::find(paused_.begin(), paused_.end(), source) == paused_.end()) paused_.push_back(source);
}

void ToneMixer::UnPause(const void* source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.paused = false;
    std::erase(paused_, source);
}

std::size_t ToneMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    // Paused voices count too.
    return voices_.size();
}

void ToneMixer::Mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const std::vector<float>& s = *v.samples;
        const double size = static_cast<double>(s.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (v.position >= size) {
                if (!v.loop) break;
                // Keeps the fraction past the end, so loops do not drift: of 100 samples, position
                // 100.5 becomes 0.5. Play admits no empty sounds, so `size` is not zero.
                v.position = std::fmod(v.position, size);
            }
            // Between two samples for a pitch other than 1; the last one wraps to the first in a loop.
            const auto at = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(at));
            const float a = s[at];
            const float b = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
            // At position 2.25, with neighbours 0.4 and 0.8, this adds 0.5 times the gain.
            out[i] += v.gain * (a + (b - a) * frac);
            v.position += v.rate;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.samples->size()); });
    // Voices add up, so two at 0.9 would reach 1.8; this cuts them to 1.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace render
