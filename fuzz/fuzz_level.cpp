// A level file through the reader and the validator, checked as each kind of level with the shipped
// presets. A file the reader takes must also survive the exporter: what it writes reads back the
// same. Seeds: data/levels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/LevelValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PresetLibrary& presets = fuzz::ShippedPresets();
    BaseLevelBuilder::BaseLevelHolder level;
    try {
        level = ParseLevel(fuzz::Text(data, size), "levels/fuzz.json");
    } catch (const engine::DataError&) {
        return 0;
    }
    for (LevelKind kind : {LevelKind::Campaign, LevelKind::Boss, LevelKind::Sniper, LevelKind::Farm, LevelKind::Test}) {
        ValidateLevel(level, kind, &presets);
        ValidateLevel(level, kind, nullptr);
    }

    const std::string written = WriteLevel(level);
    try {
        if (WriteLevel(ParseLevel(written, "levels/written.json")) != written)
            fuzz::Fail("a written level reads back different:\n" + written);
    } catch (const engine::DataError& e) {
        fuzz::Fail(std::string("a written level does not read back: ") + e.what() + "\n" + written);
    }
    return 0;
}
