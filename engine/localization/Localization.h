#pragma once
// The interface's string tables, one file per locale under data/localization/: "<code>.json" holds
// { "<table>": { "<key>": "<text>", ... }, ... }. locales.json lists the locales in the order the
// language buttons index them and names the one selected until somebody picks another.
//
// Init reads everything through the data folder's worker and completes on a later frame. A lookup
// that finds nothing answers its key and warns once for that key, so a gap in one language shows
// on screen as the key instead of an empty label. A broken file costs only that file.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/SubscriberList.h"

namespace engine {

class DataFolder;

struct Locale {
    std::string code;  // "en", "ru", "tr"
    std::string name;  // the language's own name ("Русский")
};

class Localization {
public:
    // The table the interface reads its captions from.
    static constexpr std::string_view kDefaultTable = "localization";
    static constexpr std::string_view kFolder = "localization";

    explicit Localization(DataFolder& data);
    ~Localization();  // pending reads and waiting callbacks end without running
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Starts reading the locale list and every table; a second call does nothing.
    void Init();
    bool IsInitialized() const { return initialized_; }
    // Runs `done` once init has completed: at once when it has, else on the frame it completes.
    // Disposing the handle first drops it, for a caller that goes away before then.
    DisposablePtr WhenInitialized(std::function<void()> done);

    // In the data's order; empty until init completes.
    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    // The selected locale's code; empty until init completes.
    const std::string& SelectedLocale() const { return selected_; }
    // Selects a listed locale and notifies when it differs from the current one. An unknown code,
    // an index out of range or a call before init logs why and keeps the current locale.
    bool SelectLocale(std::string_view code);
    bool SelectLocaleByIndex(int index);
    // Called with the new code after every change of the selected locale.
    DisposablePtr SubscribeSelectedLocaleChanged(std::function<void(const std::string&)> changed);

    // The text for `key` in the selected locale, or the key itself. Before init it is the key, with
    // no warning: nothing is missing yet.
    std::string GetLocalizedString(std::string_view table, std::string_view key);
    std::string GetLocalizedString(std::string_view key) { return GetLocalizedString(kDefaultTable, key); }
    // The same, delivered once init has completed (at once when it has). The handle guards a label
    // that may be gone by then.
    DisposablePtr GetLocalizedStringAsync(std::string_view table, std::string_view key,
                                          std::function<void(const std::string&)> done);

    using Table = std::map<std::string, std::string, std::less<>>;
    using Tables = std::map<std::string, Table, std::less<>>;

private:
    struct LocaleFile;

    void ReadLocaleList();
    void ReadTables();
    void TableRead(std::size_t index, LocaleFile file);
    void Complete();

    DataFolder& data_;
    bool started_ = false;
    bool initialized_ = false;
    std::vector<Locale> locales_;
    std::string defaultLocale_;
    std::map<std::string, Tables, std::less<>> tables_;  // by locale code
    std::string selected_;
    std::size_t tablesPending_ = 0;
    std::vector<DisposablePtr> reads_;
    std::set<std::tuple<std::string, std::string, std::string>> warned_;  // locale, table, key
    SubscriberList<> whenInitialized_;
    SubscriberList<const std::string&> localeChanged_;
};

}  // namespace engine
