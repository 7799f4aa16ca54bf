/*
 * Boots the start scene and checks what it leaves behind: container bindings, services and their
 * order of disposal, objects that persist across scenes, saved settings and console commands. Most
 * tests get a running game from LevelHarness and reach the installer, the container and the shared
 * events through it. The test of unreadable presets builds its own engine instead, since its boot
 * has to fail. Bindings and commands are tables of parameters, so each row is reported as a test
 * of its own. Two tests end the services' lives, one by destroying the installer's object and one
 * by letting the whole harness go.
 */
#include "game/scenes/BootstrapInstaller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/console/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/items/ItemCollection.h"
#include "game/items/RecipeCollection.h"
#include "game/presets/AdsSettings.h"
#include "game/presets/BossLevelCollection.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/GameplaySettings.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/core/GameSetup.h"
#include "game/scenes/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadSceneController.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/ITutorialManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/SavedSettings.h"
#include "game/userdata/ItemController.h"
#include "game/userdata/UserData.h"
#include "tests/game/level/LevelPlay.h"
#include "tests/support/LevelHarness.h"

namespace {

// Every type the start scene's container answers for the later scenes: the presets, the services,
// and what the level scenes and the window manager resolve besides.
struct Bound {
    // Serves both as the label in failure messages and as the last part of the test's name.
    const char* name;
    // A plain function pointer with the type fixed inside the function, so checks for unrelated
    // types fit in one table.
    bool (*bound)(engine::di::Container&);
};
// Found by the test library through argument lookup; without it a failure would print the struct's
// raw bytes.
void PrintTo(const Bound& b, std::ostream* os) { *os << b.name; }
// The lambda captures nothing, which is what lets it convert to the function pointer. T lives on
// only in its body, so the name has to be passed separately as text.
template <class T>
Bound B(const char* name) {
    return {name, [](engine::di::Container& c) { return c.HasBinding<T>(); }};
}

class BootstrapBindingTest : public ::testing::TestWithParam<Bound> {};

TEST_P(BootstrapBindingTest, TheProjectContainerAnswersIt) {
    // A newly booted game for each type, so one missing binding fails a single test and leaves the
    // others unaffected.
    LevelHarness h;
    // Asks just whether a binding exists. That the right object comes back is the subject of
    // TheBindingsAreTheServicesItMade.
    EXPECT_TRUE(GetParam().bound(*h.container));
}

// The final lambda turns the label into the test's name, which must be unique and may not contain
// colons. This is why engine::PrefabRegistry is listed as "PrefabRegistry".
INSTANTIATE_TEST_SUITE_P(
    Types, BootstrapBindingTest,
    ::testing::Values(B<UnitPresetCollection>("UnitPresetCollection"),
                      B<StrategyPresetCollection>("StrategyPresetCollection"),
                      B<WeaponPresetCollection>("WeaponPresetCollection"),
                      B<CompanyLevelCollection>("CompanyLevelCollection"),
                      B<FarmLevelCollection>("FarmLevelCollection"), B<FarmCollection>("FarmCollection"),
                      B<DifficultyCollection>("DifficultyCollection"), B<TutorialPreset>("TutorialPreset"),
                      B<ItemCollection>("ItemCollection"), B<RecipeCollection>("RecipeCollection"),
                      B<RewardCollection>("RewardCollection"), B<ParticleCollection>("ParticleCollection"),
                      B<InteractiveObjectCollection>("InteractiveObjectCollection"), B<AdsSettings>("AdsSettings"),
                      B<GameplaySettings>("GameplaySettings"), B<GUIManagerEvents>("GUIManagerEvents"),
                      B<IWindowStack>("IWindowStack"), B<GUIView>("GUIView"),
                      B<LoadSceneController>("LoadSceneController"), B<UserData>("UserData"),
                      B<ITutorialManager>("ITutorialManager"), B<AbstractAdsManager>("AbstractAdsManager"),
                      B<SoundManager>("SoundManager"), B<ISceneLoader>("ISceneLoader"), B<GUIManager>("GUIManager"),
                      B<BossLevelCollection>("BossLevelCollection"), B<engine::PrefabRegistry>("PrefabRegistry")),
    [](const auto& info) { return std::string(info.param.name); });

// What the container answers is what the bootstrap made, and the services share its shared values.
TEST(BootstrapInstallerTest, TheBindingsAreTheServicesItMade) {
    LevelHarness h;
    BootstrapInstaller& b = *h.installer;
    auto& c = *h.container;
    // The cast brings both sides to the interface type before the addresses are compared, because
    // an interface base may lie at another address than the object that contains it.
    EXPECT_EQ(c.Resolve<IWindowStack>().get(), static_cast<IWindowStack*>(b.guiManager().get()));
    EXPECT_EQ(c.Resolve<UserData>(), b.userData());
    EXPECT_EQ(c.Resolve<LoadSceneController>(), b.sceneController());
    EXPECT_EQ(c.Resolve<ITutorialManager>().get(), static_cast<ITutorialManager*>(b.tutorialManager().get()));
    EXPECT_EQ(c.Resolve<AbstractAdsManager>(), b.adsManager());
    EXPECT_EQ(c.Resolve<GUIView>().get(), b.guiView().get());
    EXPECT_EQ(c.Resolve<SoundManager>().get(), b.soundManager().get());
    EXPECT_EQ(c.Resolve<engine::PrefabRegistry>(), b._prefabRegistry);
    // Compares a member and not the two event structs: they are separate objects, but both must
    // point to the same level value, or a change made through one would not be seen through the
    // other.
    EXPECT_EQ(c.Resolve<GUIManagerEvents>()->companyLevel, b.events().companyLevel) << "a copy sharing the values";
    // The scene controller and the game manager must hold this same event object. With two
    // separate ones, a notification sent on one would never reach a subscriber of the other.
    EXPECT_EQ(b.sceneController()->ctx().sceneLoadedEvent, b.events().sceneLoadedEvent);
    EXPECT_EQ(b.gameManager()->ctx().sceneLoadedEvent, b.events().sceneLoadedEvent);
    EXPECT_EQ(b.soundManager()->userData(), b.userData()) << "the sound manager got its injection";
    EXPECT_EQ(b.itemController()->ctx().userData, b.userData());
    EXPECT_EQ(b.tutorialManager()->ctx().userData, b.userData());
    EXPECT_EQ(h.AnalyticsEvents("game_systems_inited").size(), 0u) << "reported without a flush";
}

// The services to dispose, in the order they were made; disposed in the opposite order, the empty
// entries skipped, the list emptied.
TEST(BootstrapInstallerTest, TheServicesGoLastMadeFirst) {
    LevelHarness h;
    BootstrapInstaller& b = *h.installer;
    // Holds the real services in the order they were made, and keeps them alive after the
    // installer is gone so that they can still be questioned.
    const std::vector<std::shared_ptr<engine::IDisposable>> made{b.adsManager(),      b.guiManager(),
                                                                 b.tutorialManager(), b.userData(),
                                                                 b.sceneController(), b.gameManager(),
                                                                 b.itemController()};
    // Stops the test if the order differs, because the names below are paired with the services by
    // position.
    ASSERT_EQ(b._disposables, made);

    // Stands in the list in place of a service, notes the name and passes the call on, so the real
    // disposal still happens. The journal is held by reference and must therefore outlive the
    // Dispose calls.
    struct Spy : engine::IDisposable {
        Spy(std::string n, std::shared_ptr<engine::IDisposable> s, std::vector<std::string>& j)
            : name(std::move(n)), service(std::move(s)), journal(j) {}
        void Dispose() override {
            journal.push_back(name);
            service->Dispose();
        }
        std::string name;
        std::shared_ptr<engine::IDisposable> service;
        std::vector<std::string>& journal;
    };
    std::vector<std::string> journal;
    // In the same order as made: names[i] labels made[i].
    const char* names[] = {"ads manager", "window manager", "tutorial manager", "user data",
                           "scene loader", "game manager",  "item controller"};
    std::vector<std::shared_ptr<engine::IDisposable>> spied;
    for (std::size_t i = 0; i < made.size(); ++i) {
        spied.push_back(std::make_shared<Spy>(names[i], made[i], journal));
        // Puts an empty entry after the third service, giving eight entries for seven services.
        // Disposal must step over it and still reach the three services before it.
        if (i == 2) spied.push_back(nullptr);
    }
    // Swapped in while the installer is still running, so its own tear-down walks over the spies.
    b._disposables = spied;

    // Goes through the object's normal destruction and not a direct call; the frame that follows
    // gives the engine the chance to carry it out.
    engine::Destroy(b.gameObject());
    h.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"item controller", "game manager", "scene loader", "user data",
                                                 "tutorial manager", "window manager", "ads manager"}));
    // Asks the services themselves, since the journal only shows that the spies were called.
    for (const auto& service : made) EXPECT_TRUE(std::dynamic_pointer_cast<BaseDisposable>(service)->isDisposed());
    // The installer went with its object, so the harness is not left holding a reference to it.
    h.installer = nullptr;
}

// When the run ends (the engine goes, then the project container), nothing keeps a service alive:
// the window manager and the tutorial manager hold each other until the tutorial manager lets go.
TEST(BootstrapInstallerTest, OnceTheRunEndsEveryServiceIsFreed) {
    // Weak pointers to void can watch services of unrelated types without keeping them alive. The
    // list is declared outside the block because it is read after the harness is gone.
    std::vector<std::pair<const char*, std::weak_ptr<void>>> services;
    {
        // The closing brace of this block is the end of the run: the harness goes, and with it the
        // engine and the container.
        LevelHarness h;
        BootstrapInstaller& b = *h.installer;
        services = {{"ads manager", b.adsManager()},         {"window manager", b.guiManager()},
                    {"tutorial manager", b.tutorialManager()}, {"user data", b.userData()},
                    {"scene loader", b.sceneController()},   {"game manager", b.gameManager()},
                    {"item controller", b.itemController()}, {"project container", h.container}};
    }
    // A pointer expires when its last owner is gone, so two services still holding each other
    // would show up here under their names.
    for (const auto& [name, service] : services) EXPECT_TRUE(service.expired()) << name;
}

// The start scene's object persists with the interface root and the sound manager under it, the
// menu is the active scene, and the console has the bootstrap's commands.
TEST(BootstrapInstallerTest, TheStartSceneObjectOutlivesItsSceneWithTheInterfaceAndTheSound) {
    LevelHarness h;
    // The menu has already replaced the start scene, so what is checked below has outlived one
    // scene change.
    ASSERT_EQ(h.engine().scenes().GetActiveScene().buildIndex(), LoadSceneController::MetaSceneId);
    BootstrapInstaller& b = *h.installer;
    // Compares addresses: the object must be in the one persistent scene of this engine, not in a
    // scene that the next load replaces.
    EXPECT_EQ(&b.gameObject().scene(), &h.engine().scenes().persistentScene());
    ASSERT_TRUE(b.guiView());
    // Being a child of the installer's object is what carries the interface root along with it;
    // the same goes for the sound manager below.
    EXPECT_EQ(b.guiView()->transform().parent(), &b.transform());
    ASSERT_TRUE(b.soundManager());
    EXPECT_EQ(b.soundManager()->transform().parent(), &b.transform());
    EXPECT_EQ(SoundManager::Instance.get(), b.soundManager().get());
    // A second scene change, this time from the menu to a level. The two checks after it show that
    // the same objects are still alive.
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    EXPECT_TRUE(b.guiView()) << "a level load leaves the interface alone";
    EXPECT_TRUE(b.soundManager());
}

// The first notification of a loaded scene after the boot is the menu's.
TEST(BootstrapInstallerTest, TheFirstSceneLoadedNotificationCarriesTheMenu) {
    LevelHarness::Options options;
    // The harness must hand over control before the menu is up, or the notification this test
    // waits for would already have passed.
    options.untilMenu = false;
    LevelHarness h(options);
    std::vector<int> loaded;
    // The list takes in each notification from here on, so its front is the earliest one, whatever
    // follows later.
    auto sub = h.events.sceneLoadedEvent->SubscribeWithSkip([&](const int& index) { loaded.push_back(index); });
    // Ends at the first notification. The assertion also guards front() below, which must not be
    // called on an empty list.
    ASSERT_TRUE(h.StepUntil([&] { return !loaded.empty(); }, 30));
    EXPECT_EQ(loaded.front(), LoadSceneController::MetaSceneId);
    // The callback writes to a local list that is destroyed before the harness, so it has to be
    // detached while both still exist.
    sub->Dispose();
}

// Two launches on one save folder: the first reads "first_start" as 1 (a new install for the
// analytics, no game-start interstitial), stores 0, and the second reads 0 (an update, and the
// game-start interstitial on the first load). The saved look sensitivity reaches the shared value.
TEST(BootstrapInstallerTest, FirstStartIsOneOnTheFirstLaunchOnlyAndTheSavedSensitivityComesBack) {
    level_play::ScratchData data;
    {
        // The input stream is a temporary and closes at the end of this statement. That has to
        // happen before the same file is opened for writing below, which empties it.
        auto settings = nlohmann::json::parse(std::ifstream(data.path / "presets" / "AdsSdkSettings.json"));
        settings["interCd"] = 0;  // so the gate lets the game-start interstitial through
        std::ofstream(data.path / "presets" / "AdsSdkSettings.json") << settings.dump();
    }
    // Chosen outside the loop so that both launches share it; the process id keeps it apart from
    // another run of the tests.
    const auto save = std::filesystem::temp_directory_path() /
                      ("shooter-boot-twice-" + std::to_string(::getpid()));
    // A leftover folder would already hold a stored 0, and the first launch would then pass for a
    // second one.
    std::filesystem::remove_all(save);
    // What a launch should show, indexed by run: the new install reports no update and shows
    // nothing, the second launch reports an update and shows one interstitial.
    struct Launch {
        bool reportedAsUpdate;
        std::size_t gameStartInterstitials;
    };
    const Launch launches[] = {{false, 0}, {true, 1}};
    // Each pass builds and destroys a whole harness, so the second can learn about the first only
    // through the save folder.
    for (int run = 0; run < 2; ++run) {
        LevelHarness::Options options(data.path);
        options.saveDir = save;
        options.appSdks = true;
        LevelHarness h(options);
        h.Frames(90);  // the ads SDK loads its first interstitial (in 60 frames)
        // The fallback passed here is 1, so reading 0 proves that the boot stored the value and
        // did not merely leave the key out.
        EXPECT_EQ(h.engine().prefs().GetInt(BootstrapInstaller::kFirstStartKey, 1), 0) << "run " << run;
        EXPECT_EQ(h.sdks->analytics.reportedAsUpdate(), launches[run].reportedAsUpdate) << "run " << run;
        std::size_t shown = 0;
        // value() falls back to an empty text for a line without a "call" member, so other log
        // lines are passed over and do not throw.
        for (const auto& line : h.sdks->ads.log().lines())
            if (line.value("call", "") == "showInterstitial") ++shown;
        EXPECT_EQ(shown, launches[run].gameStartInterstitials) << "run " << run;
        if (run == 0) {
            // Nothing has been saved yet, so the shared value is the default. The new value is
            // stored after this check and is meant for the next launch.
            EXPECT_FLOAT_EQ(h.events.sensivity->Value(), kDefaultLookSensitivity);
            h.engine().prefs().SetFloat(kLookSensitivityKey, 0.8f);
        } else {
            // The harness of this pass never set 0.8, so the boot must have read it from the saved
            // preferences.
            EXPECT_FLOAT_EQ(h.events.sensivity->Value(), 0.8f);
        }
    }
    std::filesystem::remove_all(save);
}

// Presets that do not read stop the start with one clear line; nothing is bound and nothing crashes.
TEST(BootstrapInstallerTest, UnreadablePresetsAreReportedAndLeaveTheStartSceneEmpty) {
    level_play::ScratchData data;
    // Spoils one file and leaves the rest of the folder as it was, so the failure can come from
    // this file alone.
    std::ofstream(data.path / "presets" / "WeaponPresetCollection.json") << "{ not json";
    // The error is expected, so it is kept off the console; the capture still receives it. The
    // setting outlasts the test and is switched back on at the end, which is reached even after a
    // failed check because EXPECT does not return early.
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    {
        engine::EngineOptions options = GameEngineOptions(1);
        options.dataDir = data.path;
        engine::Engine engine(options);
        // Created here and shared with the scenes, so the test can question it after the failed
        // start.
        auto container = std::make_shared<engine::di::Container>();
        // Must come before LoadScene, which asks for the start scene by its index.
        RegisterGameScenes(engine.scenes(), container);
        engine.scenes().LoadScene(SceneIndex::Start);
        // Five frames of a sixtieth of a second give the start scene time to run its boot and to
        // report the failure.
        for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
        EXPECT_TRUE(log.ContainsPrefix("[BootstrapInstaller] the presets do not read, so the game cannot start: "));
        // User data stands in for the bindings as a whole: the boot must give up before it fills
        // the container.
        EXPECT_FALSE(container->HasBinding<UserData>());
        // A failed start must also not go on to the menu.
        EXPECT_EQ(engine.scenes().GetActiveScene().buildIndex(), SceneIndex::Start);
    }
    engine::Log::SetConsoleEnabled(true);
}

// The debug commands: each registered with its help text and argument count, each doing what it
// says (SetLevel adds to the level).
struct Command {
    // Looked up in the console, used as the test's name, and used as the first word of the line
    // when none is given.
    const char* name;
    const char* help;
    int args;
    // A command without a value answers "ok"; one with a value answers with that value as text, as
    // FakeBuyWeapon does with "4".
    bool returnsValue;
    const char* line;  // none: the command with a locked weapon's id
    const char* result;
    // Sets a known state before the command runs; null where a new player's state will do.
    std::function<void(LevelHarness&)> before;
    // Called without a test for null, unlike before, so each row has to supply it.
    std::function<void(LevelHarness&)> check;
};
// Keeps failure messages to the command's name and not the bytes of a struct full of pointers and
// functions.
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class BootstrapCommandTest : public ::testing::TestWithParam<Command> {};

// A weapon a new player has not unlocked yet, and the one found last.
int& LastLockedWeaponId() {
    // Remembers the weapon across the command. Once UnlockWeapon has run, a new search would pass
    // over the weapon just unlocked and return another id or 0, so the check could not find out
    // which one was meant.
    static int id = 0;
    return id;
}
// Searches downward from the highest id, stores the first locked one in the same statement that
// returns it, and relies on ids running from 1 to the number of weapons. Returns 0, which is no
// weapon's id, when all are unlocked; the remembered id then stays as it was.
int LockedWeaponId(LevelHarness& h) {
    const int count = static_cast<int>(h.presets.weaponPresetCollection->WeaponPresets().size());
    for (int id = count; id >= 1; --id)
        if (!h.userData->GetWeaponData(id)->unlocked) return LastLockedWeaponId() = id;
    return 0;
}
// The count doubles as the highest id because ids start at 1 and have no gaps.
int LastWeaponId(LevelHarness& h) { return static_cast<int>(h.presets.weaponPresetCollection->WeaponPresets().size()); }

TEST_P(BootstrapCommandTest, IsRegisteredAndActs) {
    const Command& c = GetParam();
    LevelHarness h;
    // Kept in a local because the iterator found below points into it.
    const auto commands = h.engine().console().Commands();
    auto it = std::find_if(commands.begin(), commands.end(), [&](const auto& info) { return info.name == c.name; });
    // Must stop here when the command is absent, since the lines below read through the iterator.
    ASSERT_NE(it, commands.end());
    EXPECT_EQ(it->help, c.help);
    EXPECT_EQ(it->argCount, c.args);
    EXPECT_EQ(it->returnsValue, c.returnsValue);
    // Runs before the line is built, because the line may depend on the state it leaves.
    if (c.before) c.before(h);
    // With weapon 9 as the highest locked one, the line would be "UnlockWeapon 9". The call also
    // records that id for the check.
    const std::string line = c.line ? c.line : std::string(c.name) + " " + std::to_string(LockedWeaponId(h));
    EXPECT_EQ(h.Console(line), c.result);
    c.check(h);
}

// Starting amounts are above zero so that adding can be told from setting: 10 plus 25 must give
// 35, where a plain set would leave 25. SetLevel likewise goes from 5 to 8 when given 3. ClearData
// starts from 70, so that the 0 afterwards is its own doing.
INSTANTIATE_TEST_SUITE_P(
    Commands, BootstrapCommandTest,
    ::testing::Values(
        Command{"ClearData", "Clear all user data", 0, false, "ClearData", "ok",
                [](LevelHarness& h) { h.events.softCurrency->SetValue(70); },
                [](LevelHarness& h) { EXPECT_EQ(h.events.softCurrency->Value(), 0); }},
        Command{"AddSoft", "Add soft currency amount to user", 1, false, "AddSoft 25", "ok",
                [](LevelHarness& h) { h.events.softCurrency->SetValue(10); },
                [](LevelHarness& h) { EXPECT_EQ(h.events.softCurrency->Value(), 35); }},
        Command{"AddHard", "Add hard currency amount to user", 1, false, "AddHard 3", "ok",
                [](LevelHarness& h) { h.events.hardCurrency->SetValue(2); },
                [](LevelHarness& h) { EXPECT_EQ(h.events.hardCurrency->Value(), 5); }},
        Command{"AddSkip", "Add skip ad currency amount to user", 1, false, "AddSkip 4", "ok",
                [](LevelHarness& h) { h.events.skipAdCurrency->SetValue(1); },
                [](LevelHarness& h) { EXPECT_EQ(h.events.skipAdCurrency->Value(), 5); }},
        Command{"SetLevel", "Set user company level", 1, false, "SetLevel 3", "ok",
                [](LevelHarness& h) { h.events.companyLevel->SetValue(5); },
                [](LevelHarness& h) { EXPECT_EQ(h.events.companyLevel->Value(), 8) << "added, not set"; }},
        Command{"UnlockWeapon", "Unlock weapon with id", 1, false, nullptr, "ok",
                [](LevelHarness& h) { ASSERT_GT(LockedWeaponId(h), 0) << "a new player has a locked weapon"; },
                [](LevelHarness& h) {
                    // Takes the remembered id, as the weapon is no longer locked at this point.
                    const int id = LastLockedWeaponId();
                    EXPECT_TRUE(h.userData->GetWeaponData(id)->unlocked) << id;
                }},
        Command{"UnlockAllWeapon", "Unlock all weapon", 0, false, "UnlockAllWeapon", "ok", nullptr,
                [](LevelHarness& h) {
                    // Walks all ids from 1 up, so weapons that were unlocked from the start are
                    // checked too and must have stayed so.
                    for (int id = 1; id <= LastWeaponId(h); ++id)
                        EXPECT_TRUE(h.userData->GetWeaponData(id)->unlocked) << id;
                }},
        Command{"FakeBuyWeapon", "Fake buy weapon", 0, true, "FakeBuyWeapon", "4", nullptr,
                [](LevelHarness& h) { EXPECT_EQ(h.events.counterAfterBuyWeapon->Value(), 4); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
