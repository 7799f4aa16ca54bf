/*
 * Loads the locale list and then one string table file per locale, and answers text lookups from
 * the selected locale. Control runs from Init through ReadLocaleList and ReadTables to a TableRead
 * for each locale; the last of these calls Complete, which picks the starting locale and notifies
 * the waiting callbacks. Parsing is passed to ReadAsync as functions that return plain values,
 * while the result callbacks change the members. Until Complete has run, lookups answer their key
 * and selections are refused. A failed file is logged and replaced by a fallback, so loading still
 * reaches Complete.
 */
#include "engine/localization/Localization.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/data/DataFolder.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr std::string_view kLog = "[Localization]";

// What the worker makes of a locale's file: its tables and the entries it had to leave out. The
// warnings are logged on the frame thread; the worker must not touch the log.
struct ParsedTables {
    Localization::Tables tables;
    std::vector<std::string> skipped;
};

// A fault in the file as a whole throws, while a fault in one table or entry is noted and the rest
// kept. {"ui": {"ok": "OK", "n": 5}, "x": 3} yields the text ui.ok and two notes, for ui.n and for
// table x.
ParsedTables ParseTables(const std::string& text) {
    const auto doc = nlohmann::json::parse(text);  // throws on a broken file
    if (!doc.is_object()) throw std::runtime_error(std::string("expected an object of tables, got ") + doc.type_name());
    ParsedTables out;
    for (const auto& [tableName, table] : doc.items()) {
        if (!table.is_object()) {
            out.skipped.push_back("table '" + tableName + "': expected an object, got " + table.type_name());
            continue;
        }
        auto& into = out.tables[tableName];
        for (const auto& [key, value] : table.items()) {
            if (value.is_string()) into.emplace(key, value.get<std::string>());
            else out.skipped.push_back("'" + tableName + "." + key + "': expected a string, got " + value.type_name());
        }
    }
    return out;
}

// The parsed locales.json; selected stays empty when the file names no default.
struct LocaleList {
    std::vector<Locale> locales;
    std::string selected;
};

// Stricter than ParseTables: one bad entry rejects the whole list, and ReadLocaleList then falls
// back to the built-in locales.
LocaleList ParseLocaleList(const std::string& text) {
    const auto doc = nlohmann::json::parse(text);
    if (!doc.is_object() || !doc.contains("locales") || !doc["locales"].is_array())
        throw std::runtime_error("expected { \"locales\": [...] }");
    LocaleList out;
    for (const auto& entry : doc["locales"]) {
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string())
            throw std::runtime_error("every locale needs a \"code\" string");
        // A missing name becomes an empty string, but a name that is not a string makes value()
        // throw and so rejects the list.
        Locale locale{entry["code"].get<std::string>(), entry.value("name", std::string())};
        // The code names a file; only plain lower-case codes can.
        if (locale.code.empty() || locale.code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") != std::string::npos)
            throw std::runtime_error("locale code '" + locale.code + "' is not a plain language code");
        // The code is the key into tables_, so two entries with the same code would share one set
        // of texts.
        for (const Locale& seen : out.locales)
            if (seen.code == locale.code) throw std::runtime_error("locale '" + locale.code + "' is listed twice");
        out.locales.push_back(std::move(locale));
    }
    // Later steps rely on at least one locale: Complete takes the front of the list, and it is
    // reached only when a table read counts down to zero.
    if (out.locales.empty()) throw std::runtime_error("no locales listed");
    // A default that is not a string counts as absent. Whether the code is in the list is checked
    // later, in Complete.
    if (doc.contains("default") && doc["default"].is_string()) out.selected = doc["default"].get<std::string>();
    return out;
}

// An exception_ptr can be read only by rethrowing it. The pointer must not be null, which both
// callers test beforehand.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Used when locales.json cannot be read, so the interface still has its three languages.
LocaleList BuiltInLocales() { return {{{"ru", "Русский"}, {"en", "English"}, {"tr", "Türkçe"}}, "en"}; }

std::string ListFile() { return std::string(Localization::kFolder) + "/locales.json"; }
std::string TableFile(std::string_view code) { return std::string(Localization::kFolder) + "/" + std::string(code) + ".json"; }

}  // namespace

// Wraps the read's result so that the header can declare TableRead with a forward declaration
// alone.
struct Localization::LocaleFile {
    ReadResult<ParsedTables> result;
};

Localization::Localization(DataFolder& data) : data_(data) {}

Localization::~Localization() {
    // The read callbacks capture this, so reads still under way are cancelled before the members
    // are destroyed.
    for (auto& read : reads_)
        if (read) read->Dispose();
}

void Localization::Init() {
    if (started_) return;
    // Set before the read starts and not on completion, so a second Init during loading does not
    // read everything twice.
    started_ = true;
    ReadLocaleList();
}

void Localization::ReadLocaleList() {
    reads_.push_back(data_.ReadAsync<LocaleList>(
        ListFile(), [](std::string text) { return ParseLocaleList(text); },
        [this](ReadResult<LocaleList> result) {
            LocaleList list;
            if (result.ok()) {
                list = std::move(*result.value);
            } else {
                // Prefers the message of the exception thrown while parsing; without one, the
                // read's own error text says what failed.
                const std::string why = result.parseError ? ErrorText(result.parseError) : result.error;
                Log::Error("{} {}: {}; using ru, en, tr", kLog, ListFile(), why);
                list = BuiltInLocales();
            }
            locales_ = std::move(list.locales);
            defaultLocale_ = std::move(list.selected);
            ReadTables();
        }));
}

void Localization::ReadTables() {
    // The full count is set before the first read starts, so no callback can reach zero until the
    // last file is in.
    tablesPending_ = locales_.size();
    // The callbacks keep the index, which stays right because locales_ is not changed again after
    // this point.
    for (std::size_t i = 0; i < locales_.size(); ++i) {
        reads_.push_back(data_.ReadAsync<ParsedTables>(
            TableFile(locales_[i].code), [](std::string text) { return ParseTables(text); },
            [this, i](ReadResult<ParsedTables> result) { TableRead(i, LocaleFile{std::move(result)}); }));
    }
}

void Localization::TableRead(std::size_t index, LocaleFile file) {
    const std::string& code = locales_[index].code;
    const std::string name = TableFile(code);
    auto& result = file.result;
    if (result.ok()) {
        for (const std::string& skipped : result.value->skipped) Log::Warning("{} {}: {} left out", kLog, name, skipped);
        tables_[code] = std::move(result.value->tables);
    } else {
        // The locale stays selectable; its lookups answer their keys.
        const std::string why = result.parseError ? ErrorText(result.parseError) : result.error;
        Log::Error("{} {}: {}; its texts show as their keys", kLog, name, why);
        // Indexing creates an empty set of tables under the code.
        tables_[code];
    }
    // Counts failures as well as successes; otherwise one broken file would keep Complete from
    // ever running.
    if (--tablesPending_ == 0) Complete();
}

void Localization::Complete() {
    reads_.clear();
    // Set before any callback is invoked, so that callbacks can already look up texts and select a
    // locale.
    initialized_ = true;
    std::string first = defaultLocale_;
    bool listed = false;
    for (const Locale& l : locales_) listed = listed || l.code == first;
    // A default missing from the list gives way to the first locale. This is logged only if a
    // default was named, as leaving it out is allowed.
    if (!listed) {
        if (!first.empty()) Log::Error("{} {}: default locale '{}' is not listed; using '{}'", kLog, ListFile(), first, locales_.front().code);
        first = locales_.front().code;
    }
    selected_ = first;
    // The starting locale is announced like any later change, with selected_ already updated, and
    // before the initialization callbacks run.
    localeChanged_.InvokeGuarded("Localization locale changed", selected_);
    whenInitialized_.InvokeGuarded("Localization initialized");
    // These callbacks are meant to run once; from now on WhenInitialized calls its argument
    // directly and stores nothing.
    whenInitialized_.Clear();
}

DisposablePtr Localization::WhenInitialized(std::function<void()> done) {
    if (!done) return EmptyDisposable();
    if (initialized_) {
        // Runs inside this call, before the caller has a handle, so the one returned has nothing
        // left to cancel.
        done();
        return EmptyDisposable();
    }
    return whenInitialized_.Add(std::move(done));
}

bool Localization::SelectLocale(std::string_view code) {
    if (!initialized_) {
        Log::Warning("{} locale '{}' asked for before the tables are read; kept '{}'", kLog, code, selected_);
        return false;
    }
    for (const Locale& l : locales_) {
        if (l.code != code) continue;
        // Choosing the current locale again succeeds without a notification.
        if (selected_ != code) {
            selected_ = l.code;
            localeChanged_.InvokeGuarded("Localization locale changed", selected_);
        }
        return true;
    }
    std::string known;
    for (const Locale& l : locales_) known += (known.empty() ? "" : ", ") + l.code;
    Log::Error("{} unknown locale '{}' (known: {}); kept '{}'", kLog, code, known, selected_);
    return false;
}

bool Localization::SelectLocaleByIndex(int index) {
    if (!initialized_) {
        Log::Warning("{} locale {} asked for before the tables are read; kept '{}'", kLog, index, selected_);
        return false;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= locales_.size()) {
        Log::Error("{} no locale at index {} (there are {}); kept '{}'", kLog, index, locales_.size(), selected_);
        return false;
    }
    // Goes through SelectLocale so that both ways of selecting notify alike.
    return SelectLocale(locales_[static_cast<std::size_t>(index)].code);
}

DisposablePtr Localization::SubscribeSelectedLocaleChanged(std::function<void(const std::string&)> changed) {
    if (!changed) return EmptyDisposable();
    return localeChanged_.Add(std::move(changed));
}

std::string Localization::GetLocalizedString(std::string_view table, std::string_view key) {
    if (!initialized_) return std::string(key);
    // Looks in the selected locale alone; a gap is not filled from another language. The maps
    // compare with std::less<>, so the views are searched for without building strings.
    if (auto locale = tables_.find(selected_); locale != tables_.end()) {
        if (auto t = locale->second.find(table); t != locale->second.end()) {
            if (auto entry = t->second.find(key); entry != t->second.end()) return entry->second;
        }
    }
    // emplace reports true only for a new entry, which limits the log to one warning. The locale
    // is part of the entry, so a key missing in both "ru" and "en" is warned about once for each.
    if (warned_.emplace(selected_, std::string(table), std::string(key)).second)
        Log::Warning("{} no '{}' in table '{}' for '{}'", kLog, key, table, selected_);
    return std::string(key);
}

DisposablePtr Localization::GetLocalizedStringAsync(std::string_view table, std::string_view key,
                                                    std::function<void(const std::string&)> done) {
    if (!done) return EmptyDisposable();
    // The names are copied because the views may be dangling by the time this runs. The lookup
    // happens at delivery, so it uses the locale selected then; later changes of locale are not
    // followed.
    return WhenInitialized([this, table = std::string(table), key = std::string(key), done = std::move(done)] {
        done(GetLocalizedString(table, key));
    });
}

}  // namespace engine
