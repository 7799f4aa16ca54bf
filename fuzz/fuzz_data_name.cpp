// The data folder's name check: a name from data or the command line must never reach outside the
// folder. The scratch data folder holds one file; a file beside the folder holds a secret that no
// read may return. Seeds: fuzz/seeds/data_name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "outside the data folder";

struct Folder {
    Folder() : base(fuzz::Scratch::Get().Fresh()), root(base / "data") {
        fs::create_directories(root / "levels");
        fuzz::WriteFile(root / "levels" / "level1.json", "{}");
        fuzz::WriteFile(base / "secret.json", kSecret);
        engine::Engine& engine = fuzz::QuietEngine();
        data = std::make_unique<engine::DataFolder>(engine.time(), engine.scheduler(), root);
    }
    fs::path base, root;
    std::unique_ptr<engine::DataFolder> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Folder folder;
    const std::string_view name = fuzz::Text(bytes, size);
    const bool allowed = engine::DataFolder::IsAllowedName(name);
    const auto resolved = folder.data->Resolve(name);
    if (allowed != resolved.has_value()) fuzz::Fail("the name check and Resolve disagree");
    if (resolved) {
        const fs::path inside = resolved->lexically_normal().lexically_relative(folder.root);
        if (inside.empty() || *inside.begin() == ".." || inside.is_absolute())
            fuzz::Fail("an allowed name resolves outside the data folder: " + resolved->string());
    }
    const engine::TextResult text = folder.data->ReadText(name);
    if (text && !allowed) fuzz::Fail("a refused name was read");
    if (text.text.find(kSecret) != std::string::npos) fuzz::Fail("a read reached outside the data folder");
    for (char c : text.error)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            fuzz::Fail("an error text carries a byte that is not printable");
    return 0;
}
