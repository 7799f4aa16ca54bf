#pragma once

// Helpers for the preset readers: nested records and lists of records go through each record's
// ReadPreset overload, so every reader stays one line per member and errors keep their member path.

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"

namespace preset_json {

// An inline record; a missing member keeps `out` as it is.
template <class T>
void ReadRecord(const nlohmann::json& obj, std::string_view member, T& out) {
    engine::Read(obj, member, out, [](const nlohmann::json& j, T& r) { ReadPreset(j, r); });
}

// A list of inline records; a missing list reads as empty.
template <class T>
void ReadRecords(const nlohmann::json& obj, std::string_view member, std::vector<T>& out) {
    engine::Read(obj, member, out, [](const nlohmann::json& j, T& r) { ReadPreset(j, r); });
}

// A list of inline records held by shared_ptr, as the collections keep them.
template <class T>
void ReadSharedRecords(const nlohmann::json& obj, std::string_view member, std::vector<std::shared_ptr<T>>& out) {
    engine::Read(obj, member, out, [](const nlohmann::json& j, std::shared_ptr<T>& r) {
        r = std::make_shared<T>();
        ReadPreset(j, *r);
    });
}

}  // namespace preset_json
