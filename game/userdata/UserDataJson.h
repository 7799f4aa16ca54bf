#pragma once

// The save's text form. Each record is one JSON object, indented with two spaces, members in the
// order of the record's fields:
//
//   ProgressKey: {"softCurrency", "hardCurrency", "skipAd", "currentLevel", "farmIndex",
//                 "rewardIndex", "weaponData": {"<id>": WeaponData, ...}, "itemsData": {"<id>": n}}
//   WeaponData:  {"equipped", "unlocked", "bought", "typeLevel", "weaponUpgradeData":
//                 [{"upgradeType", "level"}, ...]}
//   SettingsKey: {"soundOn", "musicOn", "vibrationOn", "effectOn", "sensitivity"}
//   TutorialKey: {"tutorials": {"InputTutorial": true, ...}}
//
// Weapon and item keys are decimal numbers, tutorial keys are the type names, enum values are
// numbers. Tables keep their order both ways. Reading takes members in any order, ignores unknown
// ones, and leaves a missing member at the record's default (a missing or null table reads empty).
// Text that is not JSON, or a member of the wrong type, throws engine::DataError naming the member.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/userdata/TutorialContainer.h"
#include "game/userdata/UserData.h"
#include "game/userdata/WeaponData.h"

nlohmann::ordered_json ToJson(const WeaponData& data);
nlohmann::ordered_json ToJson(const UserData::ProgressData& data);
nlohmann::ordered_json ToJson(const UserData::SettingsData& data);
nlohmann::ordered_json ToJson(const TutorialContainer& data);

// The stored text: ToJson(data).dump(2).
std::string ToJsonText(const UserData::ProgressData& data);
std::string ToJsonText(const UserData::SettingsData& data);
std::string ToJsonText(const TutorialContainer& data);

void FromJson(const nlohmann::ordered_json& j, WeaponData& out);
void FromJson(const nlohmann::ordered_json& j, UserData::ProgressData& out);
void FromJson(const nlohmann::ordered_json& j, UserData::SettingsData& out);
// A tutorial name this build does not know is skipped with a warning.
void FromJson(const nlohmann::ordered_json& j, TutorialContainer& out);

// Parses a stored text (insertion order kept); throws engine::DataError naming `source`.
nlohmann::ordered_json ParseSaveText(std::string_view text, std::string_view source);
