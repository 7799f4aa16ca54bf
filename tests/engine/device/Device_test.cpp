/*
 * Pins how engine::LanguageOfLocaleName cuts a locale name down to a lower-case language code,
 * with an empty string for the C and POSIX locales and for an empty name. Each table row runs as
 * its own test.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LocaleCase {
    // Used as the suffix of the test's name, so it must be unique in the table and hold only
    // characters gtest accepts there.
    const char* name;
    const char* locale;
    const char* language;
    friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageOfLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageOfLocale, ReadsTheLanguagePartOfTheName) {
    EXPECT_EQ(engine::LanguageOfLocaleName(GetParam().locale), GetParam().language);
}

// "TR_tr" gives "tr": the part before the underscore counts, and its case is folded.
INSTANTIATE_TEST_SUITE_P(Names, LanguageOfLocale,
                         ::testing::Values(LocaleCase{"TurkishUtf8", "tr_TR.UTF-8", "tr"},
                                           LocaleCase{"RussianWithModifier", "ru_RU.UTF-8@euro", "ru"},
                                           LocaleCase{"LanguageOnly", "en", "en"},
                                           LocaleCase{"UpperCase", "TR_tr", "tr"},
                                           LocaleCase{"C", "C", ""},
                                           LocaleCase{"Posix", "POSIX", ""},
                                           LocaleCase{"CUtf8", "C.UTF-8", ""},
                                           LocaleCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
