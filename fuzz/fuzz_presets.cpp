// The preset library loading a data folder in which one preset file holds the bytes and the others
// are the shipped ones; the library is then validated. The first byte picks the file (modulo the
// number of files), the rest is its text. Seeds: each shipped preset file behind its index byte,
// written into the folder named by SHOOTER_FUZZ_SEEDS when that is set (the run then stops).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// In the order scripts/fuzz numbers them.
constexpr std::array<const char*, 16> kAssets = {
    "AdsSdkSettings",       "AdsSettings",          "BossLevelCollection",     "CompanyLevelCollection",
    "DifficultyCollection", "FarmCollection",       "FarmLevelCollection",     "GameplaySettings",
    "InteractiveObjectCollection", "ItemCollection", "ParticleCollection",     "RecipeCollection",
    "RewardCollection",     "StrategyPresetCollection", "UnitPresetCollection", "WeaponPresetCollection",
};

// A copy of the shipped presets in the scratch folder; one file is swapped per input.
struct Folder {
    Folder() : root(fuzz::Scratch::Get().Fresh()) {
        fs::create_directories(root / "presets");
        for (const char* asset : kAssets) {
            const std::string name = std::string(asset) + ".json";
            fs::copy_file(fuzz::ShippedData() / "presets" / name, root / "presets" / name);
        }
        engine::Engine& engine = fuzz::QuietEngine();
        data = std::make_unique<engine::DataFolder>(engine.time(), engine.scheduler(), root);
    }
    fs::path root;
    std::unique_ptr<engine::DataFolder> data;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seeds = std::getenv("SHOOTER_FUZZ_SEEDS");
    if (seeds == nullptr || *seeds == '\0') return 0;
    fs::create_directories(seeds);
    for (std::size_t i = 0; i < kAssets.size(); ++i) {
        const std::string name = std::string(kAssets[i]) + ".json";
        const engine::TextResult text = fuzz::QuietEngine().data().ReadText("presets/" + name);
        if (!text) fuzz::Fail("cannot read the shipped " + name);
        fuzz::WriteFile(fs::path(seeds) / name, std::string(1, static_cast<char>(i)) + text.text);
    }
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    if (size == 0) return 0;
    const std::string name = std::string(kAssets[data[0] % kAssets.size()]) + ".json";
    const fs::path file = folder.root / "presets" / name;
    fuzz::WriteFile(file, fuzz::Text(data + 1, size - 1));
    try {
        const PresetLibrary library = PresetLibrary::Load(*folder.data);
        ValidatePresets(library);
    } catch (const engine::DataError&) {
    }
    fs::copy_file(fuzz::ShippedData() / "presets" / name, file, fs::copy_options::overwrite_existing);
    return 0;
}
