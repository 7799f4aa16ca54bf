/*
 * Checks one reward row on its own: the count and icon it shows, and the animation that pops the
 * text, counts to a new amount and returns to rest. The fixture wires a row by hand from a text
 * and an image and installs a simple item source, since SetItem looks the icon up there. Tests set
 * an amount, start a count with DoubleCurrencyValue or AddBonusValue, and step frames by the row's
 * own durations, so they still hold if those are tuned.
 */
#include "game/ui/windows/RewardView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class RewardViewTest : public EngineTest {
protected:
    RewardViewTest() {
        GameObject& root = GameObject::Create("RewardView");
        root.AddComponent<engine::RectTransform>();
        view_ = &root.AddComponent<RewardView>();
        // Two different colours, so the test can tell from the text's colour whether it is
        // counting or at rest.
        view_->_startColor = kStart;
        view_->_endColor = kEnd;
        GameObject& value = GameObject::Create("Value", &root.transform());
        value.AddComponent<engine::RectTransform>();
        view_->_value = &value.AddComponent<engine::Text>();
        GameObject& icon = GameObject::Create("Icon", &root.transform());
        icon.AddComponent<engine::RectTransform>();
        view_->_icon = &icon.AddComponent<engine::Image>();
        // Answers for any id with the same icon, so the tests need no real item data.
        SetItemSource({[](ItemIds id) -> std::shared_ptr<const Item> {
            auto item = std::make_shared<Item>();
            item->id = id;
            item->Icon = "Icon_Soft";
            return item;
        },
                       nullptr});
    }
    // The item source is shared outside the fixture, so it is cleared here and does not reach the
    // next test.
    ~RewardViewTest() override { SetItemSource({}); }

    std::string Shown() const { return view_->_value->text(); }
    engine::Vector2 TextScale() const { return view_->_value->GetComponent<engine::RectTransform>()->scale(); }
    // Seconds of frames, rounded up to whole frames.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame) + 1); }

    static constexpr engine::Color kStart = engine::Color::white;
    static constexpr engine::Color kEnd{1.0f, 0.0f, 0.0f, 1.0f};
    RewardView* view_ = nullptr;
};

TEST_F(RewardViewTest, ARowShowsItsCountInKiloFormatWithTheItemsIcon) {
    view_->SetItem(ItemCount(ItemIds::SoftCurrency, 1500));
    EXPECT_EQ(Shown(), "1.5K");
    EXPECT_EQ(view_->_icon->sprite, "Icon_Soft");
    // Takes the icon by name instead of looking it up by id, and replaces what SetItem showed.
    view_->SetCustomItem(250, "Icon_Other");
    EXPECT_EQ(Shown(), "250");
    EXPECT_EQ(view_->_icon->sprite, "Icon_Other");
}

TEST_F(RewardViewTest, DoublingCountsUpWithAPopAndComesBackToRest) {
    view_->SetItem(ItemCount(ItemIds::SoftCurrency, 1500));
    view_->DoubleCurrencyValue();
    // The pop: bigger and in the counting colour before any counting.
    Seconds(RewardView::kPopSeconds);
    EXPECT_FLOAT_EQ(TextScale().x, RewardView::kPopScale);
    EXPECT_EQ(view_->_value->color(), kEnd);
    // Half way through the count, a plain number between the two amounts.
    Seconds(RewardView::kCountSeconds / 2);
    // Checked as a range because the exact value depends on the frame; the text must match
    // whatever the count is at that moment.
    const int midway = view_->count();
    EXPECT_GT(midway, 1500);
    EXPECT_LT(midway, 3000);
    EXPECT_EQ(Shown(), std::to_string(midway));
    Seconds(RewardView::kCountSeconds / 2 + RewardView::kPopSeconds);
    EXPECT_EQ(Shown(), "3000");
    EXPECT_EQ(view_->count(), 3000);
    // Scale and colour are both back, so a row can be counted again from a clean state.
    EXPECT_FLOAT_EQ(TextScale().x, 1.0f);
    EXPECT_EQ(view_->_value->color(), kStart);
}

TEST_F(RewardViewTest, ABonusCountsToTheGivenTotal) {
    view_->SetItem(ItemCount(ItemIds::SoftCurrency, 100));
    view_->AddBonusValue(160);
    // The full length of the animation: pop up, count, and pop back, hence twice the pop time.
    Seconds(2 * RewardView::kPopSeconds + RewardView::kCountSeconds);
    EXPECT_EQ(Shown(), "160");
}

TEST_F(RewardViewTest, ASecondCountStartsFromWhereTheFirstHasGot) {
    view_->SetItem(ItemCount(ItemIds::SoftCurrency, 1000));
    view_->AddBonusValue(1200);
    Seconds(2 * RewardView::kPopSeconds + RewardView::kCountSeconds);
    // Doubles the amount reached by the first count, 1200 to 2400. Starting from the amount given
    // to SetItem would end at 2000.
    view_->DoubleCurrencyValue();
    Seconds(2 * RewardView::kPopSeconds + RewardView::kCountSeconds);
    EXPECT_EQ(Shown(), "2400");
}

TEST_F(RewardViewTest, ARowDestroyedMidCountStopsItsAnimation) {
    view_->SetItem(ItemCount(ItemIds::SoftCurrency, 10));
    view_->DoubleCurrencyValue();
    // A few frames get the animation under way, so the row is destroyed with tweens running; one
    // left behind would go on writing to a destroyed text.
    Frames(3);
    engine::Destroy(&view_->gameObject());
    Frames(60);
    EXPECT_EQ(Engine().tweens().ActiveCount(), 0u);
}

}  // namespace
