// Every level file the game ships must load and be sound against the shipped presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/LevelValidation.h"
#include "game/presets/PresetLibrary.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;

class ShippedLevelsTest : public EngineTest {
protected:
    std::vector<std::string> LevelNames() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Engine().data().root() / "levels", ec))
            if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ShippedLevelsTest, EveryLevelFileIsSound) {
    const auto names = LevelNames();
    for (const char* expected : {"level1.json", "level2.json", "level3.json", "level_test.json"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is not shipped";

    std::optional<PresetLibrary> presets;
    try {
        presets = PresetLibrary::Load(Engine().data());
    } catch (const std::exception& e) {
        FAIL() << "the shipped presets do not load: " << e.what();
    }

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto kind = LevelKindFromFileName(name);
        ASSERT_TRUE(kind) << "no level kind for the file name";
        const auto text = Engine().data().ReadText("levels/" + name);
        ASSERT_TRUE(text.ok) << text.error;

        BaseLevelHolder level;
        ASSERT_NO_THROW(level = ParseLevel(text.text, name));
        EXPECT_EQ(ValidateLevel(level, *kind, &*presets), std::vector<std::string>{});

        // Exactly the documented members, in their order: a misspelt member would read as a default.
        nlohmann::ordered_json written;
        to_json(written, level);
        EXPECT_EQ(nlohmann::ordered_json::parse(text.text), written);
    }
}
