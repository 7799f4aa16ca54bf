/*
 * Generates a clip's sound from its name and length alone. The name gives both a kind, by the
 * words found in it, and a seed for the noise; the kind's generator then fills a buffer of zeros
 * sized from the length. The generators may overshoot 1, because MakeTone scales the finished
 * buffer down and fades its end. They draw from one Noise in a fixed order, so an added or moved
 * draw changes the sounds that follow it.
 */
#include "render/Tones.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace render {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.9f;

// Small and seeded, so a clip sounds the same on every machine.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, giving a constant -1, so another
    // value takes its place.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, then to -1..1; a state of 0x80000000
        // gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// The FNV-1a hash of the name as written. Case counts here, unlike in ToneKindOf: "Hit" and "hit"
// are the same kind with different noise.
uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash does not depend on
        // whether char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

bool Has(const std::string& lower, std::initializer_list<const char*> words) {
    // Finds the words anywhere in the name, even inside a longer word; they must be given in lower
    // case.
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

// A short burst of noise with a ping in it, `at` seconds in.
void AddClick(std::vector<float>& out, float at, float rate, float amplitude, float ping, Noise& noise) {
    const auto start = static_cast<std::size_t>(at * rate);
    // 12 ms, about 576 samples at 48000 a second. By then the envelope is down to e^-4.8, under
    // 0.01, so the cut is not heard.
    const auto n = static_cast<std::size_t>(0.012f * rate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = std::exp(-t / 0.0025f);
        // Added to what is there, so clicks may overlap.
        out[start + i] += amplitude * env * (0.6f * noise.Next() + 0.4f * std::sin(kTwoPi * ping * t));
    }
}

void Shot(std::vector<float>& out, float rate, Noise& noise) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A crack of noise over a 110 Hz thump that dies away sooner; after 0.135 s the noise is
        // at e^-3, about 0.05.
        out[i] = noise.Next() * std::exp(-t / 0.045f) + 0.5f * std::sin(kTwoPi * 110.0f * t) * std::exp(-t / 0.03f);
    }
}

void Reload(std::vector<float>& out, float rate, Noise& noise) {
    const float length = static_cast<float>(out.size()) / rate;
    AddClick(out, 0.0f, rate, 0.8f, 2200.0f, noise);
    // The second click comes at 0.3 s, or halfway through clips shorter than 0.6 s: a clip of 0.4
    // s has it at 0.2 s.
    AddClick(out, std::min(0.3f, length * 0.5f), rate, 0.9f, 1600.0f, noise);
}

void Hit(std::vector<float>& out, float rate, Noise& noise) {
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float f = 45.0f + 70.0f * std::exp(-t / 0.05f);  // falls as it fades
        // The pitch slides from 115 Hz towards 45 Hz, so the phase is summed step by step; sin(2
        // pi f t) with a changing f would not follow that pitch.
        phase += kTwoPi * f / rate;
        out[i] = std::exp(-t / 0.08f) * (std::sin(phase) + 0.15f * noise.Next());
    }
}

void Explosion(std::vector<float>& out, float rate, Noise& noise) {
    // A one-pole low-pass over the noise keeps the rumble and drops the hiss.
    const float alpha = 1.0f - std::exp(-kTwoPi * 400.0f / rate);
    float low = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // At 48000 samples a second alpha is about 0.05: each step goes a twentieth of the way to
        // the new noise value. Fast swings average out and leave `low` weak, which the factor 3
        // below makes up for.
        low += alpha * (noise.Next() - low);
        // Rises from silence over the first 10 ms.
        const float attack = std::min(1.0f, t / 0.01f);
        out[i] = attack * std::exp(-t / 0.6f) * (3.0f * low + 0.3f * std::sin(kTwoPi * 38.0f * t));
    }
}

// Syllables of a buzzing voice shaped by the first three formants of a vowel.
void Voice(std::vector<float>& out, float rate, Noise& noise) {
    static constexpr std::array<std::array<float, 3>, 4> kVowels{{
        {730.0f, 1090.0f, 2440.0f},  // a
        {530.0f, 1840.0f, 2480.0f},  // e
        {570.0f, 840.0f, 2410.0f},   // o
        {300.0f, 870.0f, 2240.0f},   // u
    }};
    const float syllable = 0.16f;
    // One speaking pitch for the whole clip, 110 to 150 Hz.
    const float base = 110.0f + 40.0f * (noise.Next() * 0.5f + 0.5f);
    std::vector<float> weights;  // of each harmonic, for the syllable's vowel and pitch
    float pitch = base;
    float phase = 0.0f;
    // No syllable has this number, so the first sample picks a vowel and fills the weights.
    int lastSyllable = -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const int s = static_cast<int>(t / syllable);
        if (s != lastSyllable) {
            lastSyllable = s;
            // Maps -1..1 to 0..3.999 and cuts to an index 0..3; a factor of 4 would run past the
            // table when the noise is exactly 1.
            const auto vowel = static_cast<std::size_t>((noise.Next() * 0.5f + 0.5f) * 3.999f);
            // Within 12% of the base, not of the last syllable, so the pitch does not wander off.
            pitch = base * (1.0f + 0.12f * noise.Next());
            weights.clear();
            // Harmonics up to 3200 Hz cover the highest formant; a pitch of 110 Hz gives 29 of
            // them.
            for (int h = 1; static_cast<float>(h) * pitch < 3200.0f; ++h) {
                float weight = 0.0f;
                for (float formant : kVowels[vowel]) {
                    const float d = (static_cast<float>(h) * pitch - formant) / 120.0f;
                    // A harmonic on a formant adds 1, one 120 Hz away adds e^-1, about 0.37.
                    weight += std::exp(-d * d);
                }
                weights.push_back(weight / std::sqrt(static_cast<float>(h)));
            }
        }
        const float within = t - static_cast<float>(s) * syllable;
        // The voice swells and fades in the first 85% of the syllable, 0.136 s, and rests for the
        // remaining 24 ms. Vowel and pitch therefore change in silence, without a click.
        const float env = std::sin(3.14159265f * std::min(1.0f, within / (syllable * 0.85f)));
        // Wrapping by a full turn is not heard, as the harmonics are whole multiples of the phase,
        // and it keeps the float small and precise.
        phase = std::fmod(phase + kTwoPi * pitch / rate, kTwoPi);
        float v = 0.0f;
        for (std::size_t h = 0; h < weights.size(); ++h) v += weights[h] * std::sin(static_cast<float>(h + 1) * phase);
        out[i] = env * v;
    }
}

void Tick(std::vector<float>& out, float rate, Noise& noise) { AddClick(out, 0.0f, rate, 0.7f, 3000.0f, noise); }

void Beep(std::vector<float>& out, float rate) {
    // A longer clip stays silent after the first 0.3 s.
    const float body = std::min(0.3f, static_cast<float>(out.size()) / rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        if (t >= body) break;
        const float env = std::sin(3.14159265f * t / body);  // soft in, soft out
        out[i] = 0.35f * env * std::sin(kTwoPi * 660.0f * t);
    }
}

}  // namespace

const char* ToString(ToneKind kind) {
    switch (kind) {
        case ToneKind::Shot: return "Shot";
        case ToneKind::Reload: return "Reload";
        case ToneKind::Hit: return "Hit";
        case ToneKind::Explosion: return "Explosion";
        case ToneKind::Voice: return "Voice";
        case ToneKind::Click: return "Click";
        case ToneKind::Beep: return "Beep";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// The first list with a match wins, so the order of the tests decides names that hold several
// words: "Reload_Shot" is a reload.
ToneKind ToneKindOf(std::string_view clipName) {
    std::string lower(clipName);
    // std::tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Explosions before shots and clicks: "GrenadeExplosion", not a shot.
    if (Has(lower, {"explo", "blast", "boom"})) return ToneKind::Explosion;
    if (Has(lower, {"reload", "pick", "drop"})) return ToneKind::Reload;
    if (Has(lower, {"shot", "shoot", "fire"})) return ToneKind::Shot;
    if (Has(lower, {"hit", "hurt", "impact", "pain", "damage"})) return ToneKind::Hit;
    if (Has(lower, {"voice", "intro", "taunt", "shout", "speech", "line"})) return ToneKind::Voice;
    if (Has(lower, {"click", "button", "empty", "tick"})) return ToneKind::Click;
    return ToneKind::Beep;
}

std::vector<float> MakeTone(ToneKind kind, float length, int sampleRate, uint32_t seed) {
    // Must come before the size is worked out: converting NaN or a negative number to size_t is
    // undefined.
    if (!std::isfinite(length) || length <= 0.0f || sampleRate <= 0) return {};
    const float rate = static_cast<float>(sampleRate);
    // Rounded up, so even the shortest clip has one sample; 10 s at 48000 is cut to 144000
    // samples.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(std::min(length, kMaxToneSeconds) * rate)), 0.0f);
    Noise noise(seed);
    switch (kind) {
        case ToneKind::Shot: Shot(out, rate, noise); break;
        case ToneKind::Reload: Reload(out, rate, noise); break;
        case ToneKind::Hit: Hit(out, rate, noise); break;
        case ToneKind::Explosion: Explosion(out, rate, noise); break;
        case ToneKind::Voice: Voice(out, rate, noise); break;
        case ToneKind::Click: Tick(out, rate, noise); break;
        case ToneKind::Beep: Beep(out, rate); break;
    }
    // Loud kinds are brought down to the peak; quiet ones stay quiet.
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // A peak of 1.5 scales everything by 0.6, which keeps the shape of the sound where clipping
    // would not.
    if (peak > kPeak)
        for (float& s : out) s *= kPeak / peak;
    // A few milliseconds of fade at the end, so a cut clip does not pop.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(0.004f * rate));
    // Runs backwards from the last sample, which becomes 0. With a fade of 192 samples the one
    // before it is scaled by 1/192.
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

std::vector<float> MakeTone(std::string_view clipName, float length, int sampleRate) {
    return MakeTone(ToneKindOf(clipName), length, sampleRate, Fnv1a(clipName));
}

}  // namespace render
