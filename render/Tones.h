#pragma once
// The sounds of the window build. The game's clips are names and lengths only, so each is heard as
// a short generated sound of its kind, told from its name: shots, reloads, hits, explosions, voice
// lines, clicks, and a soft beep for anything else. Pure and deterministic (the noise is seeded from
// the clip's name), so the same clip always sounds the same.
#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

enum class ToneKind { Shot, Reload, Hit, Explosion, Voice, Click, Beep };

const char* ToString(ToneKind kind);

// By the words in the name, case aside: "Shot_Rifle" is a shot, "Reload_Pistol" and "Weapon_Pick" a
// reload, "Impact_Ground" a hit, "Explosion" an explosion, "Intro_Boss" a voice line, "ButtonClick"
// and "Weapon_Empty" a click.
ToneKind ToneKindOf(std::string_view clipName);

// Longer clips are cut: a generated sound has nothing to say after a few seconds.
inline constexpr float kMaxToneSeconds = 3.0f;

// Mono samples in -1..1 at `sampleRate`, as long as the clip (at most kMaxToneSeconds). None for a
// length that is not positive and finite or a sample rate that is not positive.
std::vector<float> MakeTone(ToneKind kind, float length, int sampleRate, uint32_t seed);
// The clip's kind, seeded from its name.
std::vector<float> MakeTone(std::string_view clipName, float length, int sampleRate);

}  // namespace render
