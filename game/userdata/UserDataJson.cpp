/*
 * Converts the player's saved records to JSON text and back. Writing builds an ordered tree with a
 * ToJson overload and dumps it; reading parses text into such a tree, and a FromJson overload then
 * fills the caller's record in place. The helpers check type and range while reading, and an error
 * travels outward through nested catches that add the member name, key or index of their level.
 * Nothing is kept between calls.
 */
#include "game/userdata/UserDataJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "game/enums/EnumNames.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::DataError;

[[noreturn]] void WrongType(const Json& j, const char* expected) {
    std::string got = j.type_name();
    // The library's type name is the same for whole and fractional numbers, so the value is added:
    // "expected an integer, got number 1.5".
    if (j.is_number()) got += " " + j.dump();
    throw DataError(std::string("expected ") + expected + ", got " + got);
}

void RequireObject(const Json& j) {
    if (!j.is_object()) WrongType(j, "an object");
}

void ReadValue(const Json& j, bool& out) {
    if (!j.is_boolean()) WrongType(j, "a boolean");
    out = j.get<bool>();
}

void ReadValue(const Json& j, int& out) {
    if (!j.is_number_integer()) WrongType(j, "an integer");
    // Non-negative integers are parsed as unsigned, so they are tested first: read as int64_t,
    // 18446744073709551615 would become -1 and pass the range check below. A value written 1.0
    // never gets here, as it counts as a float.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw DataError(j.dump() + " is out of range");
        out = static_cast<int>(v);
        return;
    }
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DataError(j.dump() + " is out of range");
    out = static_cast<int>(v);
}

void ReadValue(const Json& j, float& out) {
    if (!j.is_number()) WrongType(j, "a number");
    const std::optional<float> value = engine::FloatFromDouble(j.get<double>());
    if (!value) throw DataError(j.dump() + " is out of range");
    out = *value;
}

// A missing member keeps out as it is.
template <class T>
void Member(const Json& obj, const std::string& name, T& out) {
    // Only absence keeps the old value; a member present as null reaches ReadValue and throws.
    auto it = obj.find(name);
    if (it == obj.end()) return;
    try {
        ReadValue(*it, out);
    } catch (const DataError& e) {
        throw e.Within(name);
    }
}

int ParseKey(const std::string& key) {
    int value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must reach the end: "12a"
    // stops after 12 and is refused. "3000000000" overflows int and fails through ec, while "-5"
    // is accepted.
    if (key.empty() || ec != std::errc() || ptr != end) throw DataError("key '" + key + "' is not a whole number");
    return value;
}

// An object keyed by decimal ids, in the order it was written. Missing or null reads as empty.
template <class V, class ReadFn>
void IdTable(const Json& obj, const std::string& name, engine::OrderedMap<int, V>& out, ReadFn readValue) {
    out.clear();
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return;
    try {
        RequireObject(*it);
        for (const auto& [key, value] : it->items()) {
            try {
                const int id = ParseKey(key);
                V item{};
                readValue(value, item);
                // Two spellings can give one id, such as "7" and "07"; the second is refused
                // instead of silently losing one of the two values.
                if (!out.TryAdd(id, std::move(item))) throw DataError("key " + std::to_string(id) + " is repeated");
            } catch (const DataError& e) {
                throw e.Within(key);
            }
        }
    } catch (const DataError& e) {
        throw e.Within(name);
    }
}

// The shortest decimal that reads back as the same float, so 0.3f is written 0.3 and not
// 0.30000001192092896. Whole values keep a fraction (1.0). JSON has no NaN or infinity (the library
// would write null, which does not read back), so those are written as `fallback`.
double JsonNumber(float value, float fallback) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("{0} a setting of {1} is not storable; {2} stored instead", UserData::TAG, value, fallback);
        value = fallback;
    }
    // Going through text matters: a direct cast to double would carry the float's binary error
    // along, while parsing the short decimal gives the nearest double, which dump prints with the
    // same few digits.
    const std::string text = fmt::format("{}", value);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

}  // namespace

Json ToJson(const WeaponData& data) {
    Json upgrades = Json::array();
    for (const WeaponUpgradeData& u : data.weaponUpgradeData) {
        Json row = Json::object();
        // Stored as a number, so renumbering UpgradeType would change what existing saves mean;
        // tutorials are stored by name and do not depend on numbering.
        row["upgradeType"] = static_cast<int32_t>(u.upgradeType);
        row["level"] = u.level;
        upgrades.push_back(std::move(row));
    }
    Json j = Json::object();
    j["equipped"] = data.equipped;
    j["unlocked"] = data.unlocked;
    j["bought"] = data.bought;
    j["typeLevel"] = data.typeLevel;
    j["weaponUpgradeData"] = std::move(upgrades);
    return j;
}

Json ToJson(const UserData::ProgressData& data) {
    Json weapons = Json::object();
    for (const auto& [id, weapon] : data.weaponData) weapons[std::to_string(id)] = weapon ? ToJson(*weapon) : Json();
    Json items = Json::object();
    for (const auto& [id, amount] : data.itemsData) items[std::to_string(id)] = amount;

    Json j = Json::object();
    j["softCurrency"] = data.softCurrency;
    j["hardCurrency"] = data.hardCurrency;
    j["skipAd"] = data.skipAd;
    j["currentLevel"] = data.currentLevel;
    j["farmIndex"] = data.farmIndex;
    j["rewardIndex"] = data.rewardIndex;
    j["weaponData"] = std::move(weapons);
    j["itemsData"] = std::move(items);
    return j;
}

Json ToJson(const UserData::SettingsData& data) {
    Json j = Json::object();
    j["soundOn"] = data.soundOn;
    j["musicOn"] = data.musicOn;
    j["vibrationOn"] = data.vibrationOn;
    j["effectOn"] = data.effectOn;
    // The fallback comes from a fresh record, so a NaN is stored as 0.5 while the record in memory
    // stays as it was.
    j["sensitivity"] = JsonNumber(data.sensitivity, UserData::SettingsData{}.sensitivity);
    return j;
}

Json ToJson(const TutorialContainer& data) {
    Json tutorials = Json::object();
    for (const auto& [type, passed] : data.tutorials) tutorials[EnumName(type)] = passed;
    Json j = Json::object();
    j["tutorials"] = std::move(tutorials);
    return j;
}

std::string ToJsonText(const UserData::ProgressData& data) { return ToJson(data).dump(2); }
std::string ToJsonText(const UserData::SettingsData& data) { return ToJson(data).dump(2); }
std::string ToJsonText(const TutorialContainer& data) { return ToJson(data).dump(2); }

void FromJson(const Json& j, WeaponData& out) {
    RequireObject(j);
    Member(j, "equipped", out.equipped);
    Member(j, "unlocked", out.unlocked);
    Member(j, "bought", out.bought);
    Member(j, "typeLevel", out.typeLevel);

    auto it = j.find("weaponUpgradeData");
    if (it == j.end() || it->is_null()) {
        out.weaponUpgradeData.clear();
        return;
    }
    try {
        if (!it->is_array()) WrongType(*it, "an array");
        // Rows are gathered aside and moved in last, so a bad row leaves the previous list in
        // place, though the plain members above may already be overwritten.
        std::vector<WeaponUpgradeData> rows;
        rows.reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& row = (*it)[i];
            try {
                RequireObject(row);
                WeaponUpgradeData data{};
                // Read through an int because ReadValue has no enum overload; starting from the
                // row's own default makes a missing upgradeType cast back to that default.
                int type = static_cast<int32_t>(data.upgradeType);
                Member(row, "upgradeType", type);
                Member(row, "level", data.level);
                data.upgradeType = static_cast<UpgradeType>(type);
                rows.push_back(data);
            } catch (const DataError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
        out.weaponUpgradeData = std::move(rows);
    } catch (const DataError& e) {
        throw e.Within("weaponUpgradeData");
    }
}

// Members are written straight into out, so an error does not undo the earlier ones: a bad
// farmIndex throws after the currencies and the level are already set.
void FromJson(const Json& j, UserData::ProgressData& out) {
    RequireObject(j);
    Member(j, "softCurrency", out.softCurrency);
    Member(j, "hardCurrency", out.hardCurrency);
    Member(j, "skipAd", out.skipAd);
    Member(j, "currentLevel", out.currentLevel);
    Member(j, "farmIndex", out.farmIndex);
    Member(j, "rewardIndex", out.rewardIndex);
    IdTable(j, "weaponData", out.weaponData, [](const Json& value, std::shared_ptr<WeaponData>& row) {
        // A new row is made for each id instead of refilling an old one, so pointers handed out
        // earlier keep their data, and absent members take WeaponData's defaults, not the values
        // the id had before.
        auto data = std::make_shared<WeaponData>();
        FromJson(value, *data);
        row = std::move(data);
    });
    IdTable(j, "itemsData", out.itemsData, [](const Json& value, int& amount) { ReadValue(value, amount); });
}

void FromJson(const Json& j, UserData::SettingsData& out) {
    RequireObject(j);
    Member(j, "soundOn", out.soundOn);
    Member(j, "musicOn", out.musicOn);
    Member(j, "vibrationOn", out.vibrationOn);
    Member(j, "effectOn", out.effectOn);
    Member(j, "sensitivity", out.sensitivity);
}

void FromJson(const Json& j, TutorialContainer& out) {
    RequireObject(j);
    out.tutorials.clear();
    auto it = j.find("tutorials");
    if (it == j.end() || it->is_null()) return;
    try {
        RequireObject(*it);
        for (const auto& [name, value] : it->items()) {
            bool passed = false;
            try {
                // The value is read before the name is looked up, so a value that is not a boolean
                // throws even under an unknown name.
                ReadValue(value, passed);
            } catch (const DataError& e) {
                throw e.Within(name);
            }
            const auto type = EnumParse<TypeTutorial>(name);
            if (!type) {
                // A newer build's tutorial, or a renamed one: losing its flag only shows it again.
                engine::Log::Warning("{0} unknown tutorial {1} skipped", UserData::TAG, name);
                continue;
            }
            out.tutorials.TryAdd(*type, passed);
        }
    } catch (const DataError& e) {
        throw e.Within("tutorials");
    }
}

// The ordered type is needed here: the library's default object sorts its keys as text, which
// would put weapon "10" before "2" and could change which equipped weapon is found first.
Json ParseSaveText(std::string_view text, std::string_view source) {
    return engine::ParseJsonAs<Json>(text, source);
}
