/*
 * Tests the loading of localization tables, lookups by table and key, locale changes and the
 * labels that show the texts. The main fixture writes small JSON tables into a temporary folder,
 * builds an engine over it and starts an init that completes on a later frame, so a test can act
 * before or after those frames run. Log lines are checked along with results, because a failed
 * lookup or load still gives a usable answer. The label tests reuse that folder through the
 * engine's own tables.
 */
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The default is second in the list, so selecting it cannot be confused with falling back to the
// first locale.
constexpr const char* kLocales = R"({"locales": [{"code": "ru", "name": "Русский"},
                                                 {"code": "en", "name": "English"},
                                                 {"code": "tr", "name": "Türkçe"}],
                                     "default": "en"})";
constexpr const char* kEn = R"({"localization": {"power": "Power", "select": "Select"}, "hints": {"tap": "Tap"}})";
constexpr const char* kRu = R"({"localization": {"power": "Мощь", "select": "Выбрать"}, "hints": {"tap": "Нажмите"}})";
// Has no 'select', which the missing-key test relies on.
constexpr const char* kTr = R"({"localization": {"power": "Güç"}, "hints": {"tap": "Dokunun"}})";


}  // namespace

// Three small tables in a folder of their own; a test overwrites a file before Start to break it.
class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        dir_.Write("localization/locales.json", kLocales);
        dir_.Write("localization/en.json", kEn);
        dir_.Write("localization/ru.json", kRu);
        dir_.Write("localization/tr.json", kTr);
    }
    // The tables were built on the engine's data folder, so they go before the engine does.
    ~LocalizationTest() override {
        l10n_.reset();
        engine_.reset();
    }

    // Builds the engine over the folder as it is now and starts the init.
    Localization& Start() {
        // A test may call this several times, so the previous pair is torn down first, in the same
        // order as in the destructor.
        l10n_.reset();
        engine_.reset();
        EngineOptions options;
        // Points the engine at the temporary folder, so files overwritten by the test are the ones
        // read.
        options.dataDir = dir_.path;
        engine_ = std::make_unique<engine::Engine>(options);
        l10n_ = std::make_unique<Localization>(Engine().data());
        l10n_->Init();
        return *l10n_;
    }
    // Four frames are enough for init to finish with these small files. The check is non-fatal, so
    // a test goes on even when init did not complete.
    Localization& Ready() {
        Localization& l = Start();
        Frames(4);
        EXPECT_TRUE(l.IsInitialized());
        return l;
    }

    // Declared before the tables, so the folder is destroyed after them.
    TempFolder dir_{"l10n", "localization"};
    std::unique_ptr<Localization> l10n_;
};

// Registers two waiters and a lookup while nothing is loaded, drops one waiter, then runs frames
// and checks who was called.
TEST_F(LocalizationTest, InitCompletesOnALaterFrameAndRunsItsWaiters) {
    Localization& l = Start();
    // The frame in which init was asked for; the waiter must report a later one.
    const int64_t asked = Engine().time().frameCount();
    std::optional<int64_t> doneIn;
    std::string asyncPower;
    bool droppedRan = false;
    auto waiting = l.WhenInitialized([&] { doneIn = Engine().time().frameCount(); });
    // No locale is selected yet at this point. The lookup is answered after init, in the default
    // locale, hence "Power" below.
    auto lookup = l.GetLocalizedStringAsync("localization", "power", [&](const std::string& s) { asyncPower = s; });
    auto dropped = l.WhenInitialized([&] { droppedRan = true; });
    dropped->Dispose();  // its caller went away before the tables arrived

    EXPECT_FALSE(l.IsInitialized());
    EXPECT_TRUE(l.AvailableLocales().empty());
    EXPECT_EQ(l.GetLocalizedString("power"), "power");  // nothing loaded yet: the key, and no warning
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);

    Frames(4);
    ASSERT_TRUE(doneIn.has_value());
    // Strictly greater: a waiter that ran inside the starting frame would fail here.
    EXPECT_GT(*doneIn, asked);
    EXPECT_EQ(asyncPower, "Power");
    EXPECT_FALSE(droppedRan);
    EXPECT_EQ(l.SelectedLocale(), "en");
    ASSERT_EQ(l.AvailableLocales().size(), 3u);
    EXPECT_EQ(l.AvailableLocales()[0].code, "ru");
    EXPECT_EQ(l.AvailableLocales()[1].code, "en");
    EXPECT_EQ(l.AvailableLocales()[2].code, "tr");

    bool atOnce = false;
    // Once init is done the callback runs inside the call itself, so no frame is needed and the
    // returned handle can be dropped.
    l.WhenInitialized([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
    l.Init();  // a second init reads nothing again and keeps the choice
    Frames(4);
    EXPECT_EQ(l.SelectedLocale(), "en");
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Locale indexes follow the order of locales.json: 0 is ru, 1 is en, 2 is tr. The same key is
// looked up in several locales, so a table left over from the previous selection would show.
TEST_F(LocalizationTest, LooksUpByLocaleAndTable) {
    struct Case {
        int locale;
        std::string table;
        std::string key;
        std::string expected;
    };
    const Case cases[] = {
        {0, "localization", "power", "Мощь"}, {1, "localization", "power", "Power"},
        {2, "localization", "power", "Güç"},  {0, "hints", "tap", "Нажмите"},
        {1, "hints", "tap", "Tap"},           {2, "hints", "tap", "Dokunun"},
        {1, "localization", "select", "Select"},
    };
    Localization& l = Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + "." + c.key + " in locale " + std::to_string(c.locale));
        ASSERT_TRUE(l.SelectLocaleByIndex(c.locale));
        EXPECT_EQ(l.GetLocalizedString(c.table, c.key), c.expected);
    }
    // Every case names an existing key, so no lookup may have warned.
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Follows the warning count through repeated misses. In tr, 'select' asked for twice gives one
// warning and the absent table gives a second. In en, 'select' is found and 'absent' asked for
// twice adds one more, which makes 3.
TEST_F(LocalizationTest, AMissingKeyAnswersTheKeyAndWarnsOncePerLocale) {
    Localization& l = Ready();
    ASSERT_TRUE(l.SelectLocale("tr"));
    EXPECT_EQ(l.GetLocalizedString("select"), "select");  // only tr lacks it
    EXPECT_EQ(l.GetLocalizedString("select"), "select");
    EXPECT_EQ(l.GetLocalizedString("nope", "power"), "power");  // no such table
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[Localization] no 'select' in table 'localization' for 'tr'",
                                        "[Localization] no 'power' in table 'nope' for 'tr'"}));
    ASSERT_TRUE(l.SelectLocale("en"));
    EXPECT_EQ(l.GetLocalizedString("select"), "Select");
    EXPECT_EQ(l.GetLocalizedString("absent"), "absent");
    EXPECT_EQ(l.GetLocalizedString("absent"), "absent");
    EXPECT_EQ(log_.Count(LogLevel::Warning), 3);
}

// Starts from en, the default. Of the calls made while subscribed, ru and index 2 (tr) are real
// changes; the repeated ru and the refused xx add nothing.
TEST_F(LocalizationTest, SwitchingTheLocaleNotifiesOnlyOnAChange) {
    Localization& l = Ready();
    std::vector<std::string> changes;
    auto sub = l.SubscribeSelectedLocaleChanged([&](const std::string& code) { changes.push_back(code); });
    l.SelectLocale("ru");
    l.SelectLocale("ru");  // already selected
    l.SelectLocaleByIndex(2);
    l.SelectLocale("xx");  // refused
    // After disposal the switch to en still takes effect but is no longer reported.
    sub->Dispose();
    l.SelectLocale("en");
    EXPECT_EQ(changes, (std::vector<std::string>{"ru", "tr"}));
    EXPECT_EQ(l.SelectedLocale(), "en");
}

// Subscribes between the start and the first frame. Going from no locale to the default counts as
// a change, so a subscriber this early needs no separate waiter to learn the first locale.
TEST_F(LocalizationTest, TheFirstLocaleIsAnnouncedWhenInitCompletes) {
    Localization& l = Start();
    std::vector<std::string> changes;
    auto sub = l.SubscribeSelectedLocaleChanged([&](const std::string& code) { changes.push_back(code); });
    Frames(4);
    EXPECT_EQ(changes, (std::vector<std::string>{"en"}));
}

// Codes are matched exactly, so "EN" is as unknown as "de", and with three locales the valid
// indexes are 0 to 2. A refusal returns false, logs one error and leaves the selection and its
// texts alone.
TEST_F(LocalizationTest, AnUnknownLocaleIsRefusedAndTheCurrentOneKept) {
    struct Case {
        std::string name;
        std::function<bool(Localization&)> select;
        std::string message;
    };
    const Case cases[] = {
        {"code de", [](Localization& l) { return l.SelectLocale("de"); },
         "[Localization] unknown locale 'de' (known: ru, en, tr); kept 'ru'"},
        {"upper-case code", [](Localization& l) { return l.SelectLocale("EN"); },
         "[Localization] unknown locale 'EN' (known: ru, en, tr); kept 'ru'"},
        {"empty code", [](Localization& l) { return l.SelectLocale(""); },
         "[Localization] unknown locale '' (known: ru, en, tr); kept 'ru'"},
        {"index 3", [](Localization& l) { return l.SelectLocaleByIndex(3); },
         "[Localization] no locale at index 3 (there are 3); kept 'ru'"},
        {"index -1", [](Localization& l) { return l.SelectLocaleByIndex(-1); },
         "[Localization] no locale at index -1 (there are 3); kept 'ru'"},
    };
    Localization& l = Ready();
    // Moves off the default, so that "kept" can be told apart from "reset to en".
    ASSERT_TRUE(l.SelectLocale("ru"));
    int notified = 0;
    // Subscribed after ru was chosen, so that change is not counted.
    auto sub = l.SubscribeSelectedLocaleChanged([&](const std::string&) { ++notified; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below is with the whole list of errors, so those of the previous case
        // must go.
        log_.Clear();
        EXPECT_FALSE(c.select(l));
        EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{c.message});
        EXPECT_EQ(l.SelectedLocale(), "ru");
        EXPECT_EQ(l.GetLocalizedString("power"), "Мощь");
    }
    EXPECT_EQ(notified, 0);
}

// A refusal before init is logged as a warning, unlike an unknown locale after init, which is an
// error. The request is not remembered either: init still ends on the default en, not on ru.
TEST_F(LocalizationTest, ALocaleAskedForBeforeInitIsRefused) {
    Localization& l = Start();
    EXPECT_FALSE(l.SelectLocale("ru"));
    EXPECT_FALSE(l.SelectLocaleByIndex(0));
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
    Frames(4);
    EXPECT_EQ(l.SelectedLocale(), "en");
}

// Damages the Turkish file in three ways and reloads everything each time. The other two languages
// must work as usual, with a single error naming the damaged file.
TEST_F(LocalizationTest, ABrokenFileCostsOnlyThatFile) {
    struct Case {
        std::string name;
        std::string file;
        std::string text;
        std::string messagePrefix;
    };
    const Case cases[] = {
        {"truncated json", "localization/tr.json", R"({"localization": {"power": )",
         "[Localization] localization/tr.json: [json.exception.parse_error"},
        {"not an object", "localization/tr.json", R"(["Güç"])",
         "[Localization] localization/tr.json: expected an object of tables, got array"},
        {"missing file", "", "", "[Localization] localization/tr.json: file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file name marks the case where the file is deleted instead of overwritten.
        if (c.file.empty()) fs::remove(dir_.path / "localization/tr.json");
        else dir_.Write(c.file, c.text);
        // Cleared before the reload, so the single error counted below comes from this load.
        log_.Clear();
        Localization& l = Ready();
        // Fatal, because the failure message of the next check reads the first error and needs it
        // to exist.
        ASSERT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log_.ContainsPrefix(c.messagePrefix)) << log_.Texts(LogLevel::Error)[0];
        EXPECT_EQ(l.GetLocalizedString("power"), "Power");
        ASSERT_TRUE(l.SelectLocale("ru"));
        EXPECT_EQ(l.GetLocalizedString("power"), "Мощь");
        ASSERT_TRUE(l.SelectLocale("tr"));  // still listed; its texts show as their keys
        EXPECT_EQ(l.GetLocalizedString("power"), "power");
        // Puts the good file back, so the next case starts from a whole folder.
        dir_.Write("localization/tr.json", kTr);
    }
}

// One entry has the wrong type and one whole table is a string; both are skipped with a warning,
// while 'select' from the same file still loads. The warning for 'hints' comes first although it
// stands second in the file.
TEST_F(LocalizationTest, AWrongEntryIsLeftOutAndTheRestOfItsFileKept) {
    dir_.Write("localization/en.json", R"({"localization": {"power": 5, "select": "Select"}, "hints": "Tap"})");
    Localization& l = Ready();
    // Compared before the lookups below, because asking for the dropped 'power' logs a warning of
    // its own.
    EXPECT_EQ(log_.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[Localization] localization/en.json: table 'hints': expected an object, got string left out",
                                        "[Localization] localization/en.json: 'localization.power': expected a string, got number left out"}));
    EXPECT_EQ(l.GetLocalizedString("select"), "Select");
    EXPECT_EQ(l.GetLocalizedString("power"), "power");
}

// The lists are malformed JSON, an empty list, a code that contains a path, and the same code
// twice. None is used even in part: the result is three locales with en selected and ru at index
// 0, as in the normal list.
TEST_F(LocalizationTest, ABrokenLocaleListFallsBackToTheThreeLanguages) {
    const std::string lists[] = {
        "{",
        R"({"locales": []})",
        R"({"locales": [{"code": "../en"}]})",
        R"({"locales": [{"code": "en"}, {"code": "en"}]})",
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        dir_.Write("localization/locales.json", list);
        log_.Clear();
        Localization& l = Ready();
        EXPECT_TRUE(log_.ContainsPrefix("[Localization] localization/locales.json: "));
        ASSERT_EQ(l.AvailableLocales().size(), 3u);
        EXPECT_EQ(l.SelectedLocale(), "en");
        EXPECT_TRUE(l.SelectLocaleByIndex(0));
        EXPECT_EQ(l.GetLocalizedString("power"), "Мощь");
    }
}

// The English file is still in the folder, but a locale has to be listed to be selected, so the
// first entry, ru, is taken.
TEST_F(LocalizationTest, AnUnlistedDefaultFallsBackToTheFirstLocale) {
    dir_.Write("localization/locales.json", R"({"locales": [{"code": "ru"}, {"code": "tr"}], "default": "en"})");
    Localization& l = Ready();
    EXPECT_EQ(l.SelectedLocale(), "ru");
    EXPECT_TRUE(log_.Contains("[Localization] localization/locales.json: default locale 'en' is not listed; using 'ru'"));
}

// The lookup's handle is still held when the tables are destroyed, so the silence comes from that
// destruction and not from a dropped handle.
TEST_F(LocalizationTest, DestroyedBeforeInitCompletesCallsNobody) {
    Localization& l = Start();
    bool ran = false;
    auto waiting = l.GetLocalizedStringAsync("localization", "power", [&](const std::string&) { ran = true; });
    l10n_.reset();
    Frames(4);
    EXPECT_FALSE(ran);
}

// The shipped tables: every locale has every key the others have, each with a real text.
using ShippedLocalization = EngineTest;

// Runs on the engine that the base fixture provides, not on the temporary folder. Each key is
// looked up in each locale, and the log is judged once after the loops.
TEST_F(ShippedLocalization, EveryLocaleTranslatesEveryKey) {
    engine::LogCapture& log = log_;
    {
        Localization l(Engine().data());
        l.Init();
        Frames(4);
        ASSERT_TRUE(l.IsInitialized());
        ASSERT_EQ(l.AvailableLocales().size(), 3u);
        EXPECT_EQ(l.AvailableLocales()[0].code, "ru");
        EXPECT_EQ(l.AvailableLocales()[1].code, "en");
        EXPECT_EQ(l.AvailableLocales()[2].code, "tr");

        // The keys the interface asks for: shop captions, upgrade rows and weapon names by type.
        const std::vector<std::string> keys = {
            "power", "select", "selected", "damage", "fire_rate", "clip_size", "reload_time", "recoil_power",
            "critical_damage", "Revolver", "Pistol_H", "SK_WEP_Mini14", "L80A4", "Tompson", "ShotGun_B",
            "ShotGun_F", "ShotGun_D", "Rifle_7", "SMG_J", "SMG_I", "AK47", "Vandal", "FAMAS", "Rifle_9_Simple",
            "AWP", "RocketLauncher"};
        for (const Locale& locale : l.AvailableLocales()) {
            ASSERT_TRUE(l.SelectLocale(locale.code));
            for (const std::string& key : keys) {
                SCOPED_TRACE(locale.code + ": " + key);
                // Catches an empty text. A missing key answers itself, which is not empty, so that
                // case is caught by the warning count after the loops.
                EXPECT_FALSE(l.GetLocalizedString(key).empty());
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // One known text in two languages shows that the files hold different translations and not
        // copies of one table.
        l.SelectLocale("ru");
        EXPECT_EQ(l.GetLocalizedString("damage"), "Урон");
        l.SelectLocale("tr");
        EXPECT_EQ(l.GetLocalizedString("damage"), "Hasar");
    }
}

// The engine's own tables behind labels: what a window's caption shows across init, locale
// changes, being switched off and being destroyed early.
class LocalizedTextTest : public LocalizationTest {
protected:
    // Both components sit on one object: the label writes into the Text beside it, which Shown
    // reads back. The text is already set when SetKey returns, with no frame needed.
    LocalizedText& Label(std::string key) {
        auto& go = GameObject::Create("Caption");
        go.AddComponent<Text>();
        auto& label = go.AddComponent<LocalizedText>();
        label.SetKey(std::move(key));
        return label;
    }
    static const std::string& Shown(const LocalizedText& label) { return label.GetComponent<Text>()->text(); }
    // These are the engine's tables, separate from the ones the base fixture builds. Start does
    // not begin their init as far as these tests are concerned, so each test calls Init on them
    // itself.
    engine::Localization& Tables() { return Engine().localization(); }
};

// Takes one label through its stages: the key while nothing is loaded, the default locale's text
// after init, then another locale and another key.
TEST_F(LocalizedTextTest, ShowsTheKeyUntilReadyThenFollowsTheLocale) {
    Start();
    Tables().Init();
    LocalizedText& label = Label("power");
    EXPECT_EQ(Shown(label), "power");
    Frames(4);
    ASSERT_TRUE(Tables().IsInitialized());
    EXPECT_EQ(Shown(label), "Power");
    // No frame is run between the switch and the check, so the label has to update during the
    // call.
    Tables().SelectLocale("ru");
    EXPECT_EQ(Shown(label), "Мощь");
    label.SetKey("tap", "hints");
    EXPECT_EQ(Shown(label), "Нажмите");
}

// While inactive the label misses the change and keeps "Power"; switching it on again makes it
// read the current locale, tr.
TEST_F(LocalizedTextTest, ALabelSwitchedOffDuringAChangeCatchesUpWhenShown) {
    Start();
    Tables().Init();
    Frames(4);
    LocalizedText& label = Label("power");
    label.gameObject().SetActive(false);
    Tables().SelectLocale("tr");
    EXPECT_EQ(Shown(label), "Power");
    label.gameObject().SetActive(true);
    EXPECT_EQ(Shown(label), "Güç");
}

// Both the end of init and a later locale change would reach a label that was still subscribed.
// The last call has no check after it: getting through it is the test.
TEST_F(LocalizedTextTest, ALabelDestroyedBeforeTheTablesAreReadIsLeftAlone) {
    Start();
    Tables().Init();
    engine::Destroy(Label("power").gameObject());
    Frames(4);  // init completes with the label gone: nothing to write into
    EXPECT_TRUE(Tables().IsInitialized());
    Tables().SelectLocale("ru");
}
