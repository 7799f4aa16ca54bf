/*
 * Finds an object template by kind with a linear search and reads the list from JSON. Null slots
 * are skipped, list order decides between duplicates, and the result is a copy, so it outlives the
 * collection.
 */
#include "game/presets/InteractiveObjectCollection.h"

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "game/core/PresetJson.h"

std::string InteractiveObjectCollection::GetPrefabInteractiveObject(InteractiveObject::InteractiveType type) const {
    for (const auto& object : interactiveObjects)
        if (object && object->Type() == type) return object->Prefab();
    engine::Log::Warning("No interactive object found for type: " + EnumName(type));
    return {};
}

void ReadPreset(const nlohmann::json& j, InteractiveObject& out) {
    engine::Read(j, "_type", out._type);
    engine::Read(j, "_prefab", out._prefab);
}

void ReadPreset(const nlohmann::json& j, InteractiveObjectCollection& out) {
    preset_json::ReadSharedRecords(j, "interactiveObjects", out.interactiveObjects);
}
