#pragma once

// Checks a level file against what the level managers rely on: steps with waves, parallel
// shooting-point lists, spawn records whose units can reach a shooting point, unit presets that
// exist and can spawn where the file puts them. One readable line per fault, naming the waypoint
// and wave ("waypoints[1].waves[0]: ..."); empty when the level is sound.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/BaseLevelBuilder.h"

struct PresetLibrary;

enum class LevelKind { Campaign, Boss, Sniper, Farm, Test };

std::string_view LevelKindName(LevelKind kind);

// From a level file's name, with or without folder and ".json": "level"+N campaign, "bosslevel"+N
// boss, "sniperCompanylevel"+N sniper mission, "sniperlevel"+name farm, "level_test" test range.
std::optional<LevelKind> LevelKindFromFileName(std::string_view fileName);

// `presets` may be null: the checks that need the unit presets are skipped.
std::vector<std::string> ValidateLevel(const BaseLevelBuilder::BaseLevelHolder& level, LevelKind kind,
                                       const PresetLibrary* presets);

// The last campaign level the level-selection window offers; it loads the campaign scene for any of
// them, whatever the level's entry, so each needs a "level"+N file.
inline constexpr int kLastSelectableCampaignLevel = 30;

// One "levels/FILE: message" line per campaign level file the game can load that is not among the
// shipped file names ("level1.json", ...); empty when none is missing.
std::vector<std::string> MissingLevelFiles(const std::vector<std::string>& shippedFileNames);
