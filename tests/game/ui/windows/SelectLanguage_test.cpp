/*
 * Covers the choice of language: the selector takes the device's language at Init, paints its
 * three buttons at once, and applies the locale only when the string tables have been read. The
 * shared flag is raised after that, as the signal that texts can be shown. Tests set the device
 * language, call Init, run frames until localization is ready, and then look at the locale, the
 * colours and the flag. What happens before the tables are ready differs from what happens after,
 * so most tests turn on where UntilReady is called.
 */
#include "game/ui/windows/SelectLanguage.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/localization/LocalizedText.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// The selector with its three buttons, each with its image, over the shipped string tables.
class SelectLanguageTest : public EngineTest {
protected:
    SelectLanguageTest() {
        GameObject& root = GameObject::Create("SelectLanguage");
        select_ = &root.AddComponent<SelectLanguage>();
        select_->_colorEnabled = kOn;
        select_->_colorDisabled = kOff;
        // Fills the selector's references in place, which is why they are passed by reference.
        // Image and button share one object, so the colour checked later is that of the button
        // pressed.
        const auto button = [&](const char* name, engine::Ref<engine::Button>& b, engine::Ref<engine::Image>& i) {
            GameObject& go = GameObject::Create(name, &root.transform());
            i = &go.AddComponent<engine::Image>();
            b = &go.AddComponent<engine::Button>();
        };
        button("RU", select_->_buttonRU, select_->_imageRU);
        button("EN", select_->_buttonEN, select_->_imageEN);
        button("TR", select_->_buttonTR, select_->_imageTR);
    }

    void Init(const std::string& deviceLanguage) {
        // Set before Init, which reads the device language to make the first choice.
        Engine().device().language = deviceLanguage;
        select_->Init(flag_);
    }
    // Frames until the tables are read.
    void UntilReady() {
        // The limit of 30 frames makes tables that never load fail the check below instead of
        // hanging the test.
        for (int i = 0; i < 30 && !Engine().localization().IsInitialized(); ++i) Frames(1);
        ASSERT_TRUE(Engine().localization().IsInitialized());
    }
    const std::string& Selected() { return Engine().localization().SelectedLocale(); }

    static constexpr engine::Color kOn{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kOff{0.5f, 0.5f, 0.5f, 1.0f};
    SelectLanguage* select_ = nullptr;
    std::shared_ptr<engine::ReactiveProperty<bool>> flag_ = std::make_shared<engine::ReactiveProperty<bool>>(false);
};

// language is what the device reports, locale what must be selected for it, and index the button
// that must be lit.
struct DeviceCase {
    const char* name;
    friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
    const char* language;
    const char* locale;
    int index;
};

class SelectLanguageByDevice : public SelectLanguageTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(SelectLanguageByDevice, StartsInTheDeviceLanguageOnceTheTablesAreRead) {
    const DeviceCase& c = GetParam();
    Init(c.language);
    // The buttons show the choice at once; the locale waits for the tables.
    EXPECT_EQ(select_->_imageRU->color, c.index == SelectLanguage::kRussian ? kOn : kOff);
    EXPECT_EQ(select_->_imageEN->color, c.index == SelectLanguage::kEnglish ? kOn : kOff);
    EXPECT_EQ(select_->_imageTR->color, c.index == SelectLanguage::kTurkish ? kOn : kOff);
    // Still waiting although the buttons are painted: no frame has run since Init, so the tables
    // cannot have been applied yet.
    EXPECT_TRUE(select_->isWaiting());
    UntilReady();
    EXPECT_EQ(Selected(), c.locale);
    EXPECT_FALSE(select_->isWaiting());
}

// A language without its own button, "de", and a device that reports none both fall back to
// English.
INSTANTIATE_TEST_SUITE_P(Languages, SelectLanguageByDevice,
                         ::testing::Values(DeviceCase{"Russian", "ru", "ru", SelectLanguage::kRussian},
                                           DeviceCase{"Turkish", "tr", "tr", SelectLanguage::kTurkish},
                                           DeviceCase{"English", "en", "en", SelectLanguage::kEnglish},
                                           DeviceCase{"German", "de", "en", SelectLanguage::kEnglish},
                                           DeviceCase{"NotReported", "", "en", SelectLanguage::kEnglish}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectLanguageTest, RaisesTheLanguageFlagOnlyOnceTheLocaleIsApplied) {
    Init("tr");
    Frames(1);
    bool seenTurkish = false;
    // The locale is read inside the callback, at the moment the flag goes up. Checking it
    // afterwards would not show which of the two came first.
    auto handle = flag_->SubscribeWithoutReplay([&](const bool& on) {
        if (on) seenTurkish = Engine().localization().SelectedLocale() == "tr";
    });
    EXPECT_FALSE(flag_->Value());
    UntilReady();
    EXPECT_TRUE(flag_->Value());
    EXPECT_TRUE(seenTurkish);
    handle->Dispose();
}

TEST_F(SelectLanguageTest, TheEnglishButtonSwitchesAtOnceAndRepaintsTheButtons) {
    Init("tr");
    UntilReady();
    GameObject& label = GameObject::Create("Label");
    label.AddComponent<engine::Text>();
    // The label is given only a key; its text follows the selected locale without being set again
    // by the test.
    label.AddComponent<engine::LocalizedText>().SetKey("power");
    EXPECT_EQ(label.GetComponent<engine::Text>()->text(), "Güç");

    ASSERT_TRUE(select_->_buttonEN->Click());
    EXPECT_EQ(Selected(), "en");
    // No frame runs between the click and this check, so the label has to be updated within the
    // locale change itself.
    EXPECT_EQ(label.GetComponent<engine::Text>()->text(), "Power");
    EXPECT_EQ(select_->_imageEN->color, kOn);
    EXPECT_EQ(select_->_imageTR->color, kOff);
    EXPECT_EQ(select_->_imageRU->color, kOff);
}

TEST_F(SelectLanguageTest, AButtonPressedBeforeTheTablesAreReadKeepsTheStartUpChoice) {
    // The start-up wait is under way; a second request joins nothing and the device's choice wins.
    Init("ru");
    // The same request made after UntilReady would take effect at once, as the button test above
    // shows; here the wait for "ru" is already running.
    select_->ChangeLanguage(SelectLanguage::kTurkish);
    UntilReady();
    EXPECT_EQ(Selected(), "ru");
}

TEST_F(SelectLanguageTest, ASecondInitChangesNothing) {
    Init("ru");
    auto other = std::make_shared<engine::ReactiveProperty<bool>>(false);
    // A different device language and a different flag, so a second Init that did any work would
    // show in the locale, in the other flag or in the number of click listeners.
    Engine().device().language = "tr";
    select_->Init(other);
    UntilReady();
    EXPECT_EQ(Selected(), "ru");
    EXPECT_TRUE(flag_->Value());
    EXPECT_FALSE(other->Value());
    // One listener per button: a click selects once and paints once.
    EXPECT_EQ(select_->_buttonTR->onClick.Count(), 1u);
}

TEST_F(SelectLanguageTest, ASelectorDestroyedWhileWaitingRaisesNothing) {
    Init("tr");
    // Destroyed at once and not at the end of a frame, so the selector is gone before the tables
    // can finish loading.
    engine::DestroyImmediate(&select_->gameObject());
    Frames(30);
    // The tables finish loading without the selector, which shows that the flag stayed down
    // because the wait ended with its owner and not because nothing was loaded.
    EXPECT_TRUE(Engine().localization().IsInitialized());
    EXPECT_FALSE(flag_->Value());
}

TEST_F(SelectLanguageTest, AKeyMissingFromTheTablesShowsTheKey) {
    Init("en");
    UntilReady();
    GameObject& label = GameObject::Create("Label");
    label.AddComponent<engine::Text>();
    // The key itself is the fallback, so a missing entry appears on screen as a readable name and
    // not as an empty label.
    label.AddComponent<engine::LocalizedText>().SetKey("no_such_caption");
    EXPECT_EQ(label.GetComponent<engine::Text>()->text(), "no_such_caption");
}

}  // namespace
