#pragma once

// The farm maps (sniper levels played outside the campaign), addressed by the farm index.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class FarmCollection {
public:
    class Level {
    public:
        std::string jsonName;     // the map's level file is "sniperlevel" + jsonName
        std::string environment;  // scenery template
    };

    std::vector<Level> levels;

    int Count() const { return static_cast<int>(levels.size()); }

    // Both clamp the index into the list (below 0 the first map, past the end the last); an empty
    // list throws.
    const std::string& GetEnvironmentLevel(int index) const;
    const std::string& GetJsonName(int index) const;

private:
    const Level& Clamped(int index) const;
};

void ReadPreset(const nlohmann::json& j, FarmCollection::Level& out);
void ReadPreset(const nlohmann::json& j, FarmCollection& out);
