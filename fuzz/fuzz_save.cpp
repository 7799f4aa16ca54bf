// A whole save file (prefs.json) through the start-up path: the preference store opens a fresh save
// folder holding the bytes, then the saved user data loads its records. The game then writes its
// records, and a second start on the same folder must read back exactly what the first one had,
// without taking the file it wrote for damaged. Seeds: fuzz/seeds/save.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "game/ui/GUIManager.h"
#include "game/userdata/UserData.h"
#include "game/userdata/UserDataJson.h"

namespace {

namespace fs = std::filesystem;

struct Records {
    std::string progress, settings, tutorial;
    bool operator==(const Records&) const = default;
};

int FilesMovedAside(const fs::path& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    return n;
}

// One start of the game on `folder`: what the user data holds once loaded. With `write`, every
// record is then stored as the game stores it and the frame's end puts it on disk.
Records Start(const fs::path& folder, bool write) {
    engine::EngineOptions options;
    options.saveDir = folder;
    options.dataDir = fuzz::ShippedData();
    engine::Engine engine(options);
    GUIManager::Events events = GUIManager::Events::Create();
    auto user = UserData::Create({fuzz::ShippedPresets().weaponPresetCollection, events.softCurrency,
                                  events.hardCurrency, events.skipAdCurrency, events.companyLevel, events.farmIndex,
                                  events.rewardIndex});
    Records records{ToJsonText(user->progressData), ToJsonText(user->settingsData), ToJsonText(user->tutorialData)};
    if (write) {
        user->SaveProgressData();
        user->SaveSettings();
        user->SaveTutorialData();
    }
    engine.Step(1.0 / 60.0);
    user->Dispose();
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ShippedPresets();
    const fs::path folder = fuzz::Scratch::Get().Fresh();
    fuzz::WriteFile(folder / "prefs.json", fuzz::Text(data, size));

    const Records first = Start(folder, true);
    const int asideAfterFirst = FilesMovedAside(folder);
    const Records second = Start(folder, false);
    if (FilesMovedAside(folder) != asideAfterFirst) fuzz::Fail("the second start moved aside the file the first one wrote");
    if (!(second == first))
        fuzz::Fail("the second start read back other records:\n" + first.progress + "\n" + first.settings + "\n" +
                   first.tutorial + "\n---\n" + second.progress + "\n" + second.settings + "\n" + second.tutorial);

    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
