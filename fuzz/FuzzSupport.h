#pragma once
// What the harnesses share: a scratch folder of their own, the shipped data and presets, and a way to
// fail loudly. A harness treats the errors its entry point documents (engine::DataError and the
// like) as the expected answer to bad bytes; anything else escaping, or a sanitizer report, is a
// fault that libFuzzer turns into a crash file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/log/Log.h"
#include "game/presets/PresetLibrary.h"

namespace fuzz {

namespace fs = std::filesystem;

// Stops the run with a message; libFuzzer saves the input that got here.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + path.string());
}

// A folder under $TMPDIR (or /tmp) made for this process and removed when it exits normally.
// Nothing a harness does is written anywhere else.
class Scratch {
public:
    static Scratch& Get() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& root() const { return root_; }
    // A new empty folder below the root, for one input.
    fs::path Fresh() {
        fs::path dir = root_ / std::to_string(next_++);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        return dir;
    }

private:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/shooter-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder in " + pattern);
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
    unsigned long next_ = 0;
};

// The shipped data folder, found as the game finds it.
inline const fs::path& ShippedData() {
    static const fs::path root = [] {
        auto found = engine::DataFolder::Locate();
        if (!found) Fail("no data folder found");
        return *found;
    }();
    return root;
}

// Quiet logs (a harness would otherwise print every error it provokes) and one engine with
// preferences in memory, for harnesses that need the engine but no save.
inline engine::Engine& QuietEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::EngineOptions options;
        options.dataDir = ShippedData();
        return std::make_unique<engine::Engine>(options);
    }();
    return *engine;
}

// The shipped preset library; the shipped data must load.
inline const PresetLibrary& ShippedPresets() {
    static const PresetLibrary library = [] {
        try {
            return PresetLibrary::Load(QuietEngine().data());
        } catch (const std::exception& e) {
            Fail(std::string("the shipped presets do not load: ") + e.what());
        }
    }();
    return library;
}

}  // namespace fuzz
