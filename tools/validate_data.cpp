// validate_data [--data-dir DIR] [FILE...]
//
// Loads the preset library and every level file of the data folder (or only the files named) and
// checks them against what the game relies on, and that every campaign level file the game can load
// exists. Prints one "FILE: message" line per fault and exits 1 when there is any; otherwise prints a
// one-line summary and exits 0.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "game/core/GameSetup.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/level/LevelValidation.h"
#include "game/presets/PresetLibrary.h"

namespace fs = std::filesystem;

namespace {

struct Target {
    std::string shown;  // the name printed before each fault
    fs::path path;
};

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

// A named file is a path, or else a level name ("level3", "level3.json") in the levels folder.
Target Resolve(const std::string& arg, const fs::path& levels) {
    std::error_code ec;
    if (fs::is_regular_file(arg, ec)) return {arg, arg};
    const std::string file = arg.ends_with(".json") ? arg : arg + ".json";
    return {"levels/" + file, levels / file};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the shipped presets and level files"};
    std::string dataDir;
    std::vector<std::string> files;
    app.add_option("--data-dir", dataDir, "the data folder (default: the one the game finds)");
    app.add_option("FILE", files, "level files to check (default: every file in levels/)");
    CLI11_PARSE(app, argc, argv);

    // Only our own lines on the output; problems of the engine itself still show.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::EngineOptions options = GameEngineOptions();
    if (!dataDir.empty()) options.dataDir = fs::path(dataDir);
    engine::Engine engine(options);
    const fs::path root = engine.data().root();
    if (root.empty() || !fs::is_directory(root)) {
        std::fprintf(stderr, "validate_data: no data folder found\n");
        return 1;
    }

    int faults = 0;
    auto report = [&faults](const std::string& file, const std::string& message) {
        std::printf("%s: %s\n", file.c_str(), message.c_str());
        ++faults;
    };

    std::unique_ptr<PresetLibrary> presets;
    try {
        presets = std::make_unique<PresetLibrary>(PresetLibrary::Load(engine.data()));
        for (const std::string& line : ValidatePresets(*presets)) report("presets", line);
    } catch (const std::exception& e) {
        report("presets", e.what());
    }

    const fs::path levels = root / "levels";
    std::vector<Target> targets;
    if (files.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(levels, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                targets.push_back({"levels/" + entry.path().filename().string(), entry.path()});
        std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.shown < b.shown; });
        if (targets.empty()) report("levels", "no level file found");
        std::vector<std::string> names;
        for (const Target& t : targets) names.push_back(t.path.filename().string());
        for (const std::string& line : MissingLevelFiles(names)) {
            std::printf("%s\n", line.c_str());
            ++faults;
        }
    } else {
        for (const std::string& f : files) targets.push_back(Resolve(f, levels));
    }

    for (const Target& t : targets) {
        const auto kind = LevelKindFromFileName(t.path.filename().string());
        if (!kind) {
            report(t.shown, "the level kind does not follow from the file name (level<N>, bosslevel<N>, "
                            "sniperCompanylevel<N>, sniperlevel<name>, level_test)");
            continue;
        }
        const auto text = ReadFile(t.path);
        if (!text) {
            report(t.shown, "cannot read the file");
            continue;
        }
        try {
            const BaseLevelHolder level = ParseLevel(*text, t.shown);
            for (const std::string& line : ValidateLevel(level, *kind, presets.get())) report(t.shown, line);
        } catch (const engine::DataError& e) {
            // The error already names the file.
            std::printf("%s\n", e.what());
            ++faults;
        } catch (const std::exception& e) {
            // Anything else a file could provoke is still one line, never an abort.
            report(t.shown, e.what());
        }
    }

    if (faults > 0) {
        std::fprintf(stderr, "validate_data: %d fault%s\n", faults, faults == 1 ? "" : "s");
        return 1;
    }
    std::printf("validate_data: presets and %zu level file%s are sound\n", targets.size(),
                targets.size() == 1 ? "" : "s");
    return 0;
}
