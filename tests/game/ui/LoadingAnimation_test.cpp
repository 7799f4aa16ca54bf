/*
 * Runs LoadingAnimation on a small tree of three phrases and four squares. Phrases depend on a
 * shared language flag: starting the animation hides them, and one appears when the flag is or
 * becomes true. Squares depend on unscaled time: they grow in turn from 40 to 1000 and return to
 * 40 when the object is switched off.
 */
#include "game/ui/LoadingAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

class LoadingAnimationTest : public EngineTest {
protected:
    LoadingAnimationTest() {
        auto& background = GameObject::Create("Background");
        background.AddComponent<RectTransform>();
        for (int i = 0; i < 3; ++i) {
            auto& phrase = GameObject::Create("Phrase", &background.transform());
            phrase.AddComponent<RectTransform>();
            phrases.push_back(&phrase);
        }
        auto& holder = GameObject::Create("Squares", &background.transform());
        holder.AddComponent<RectTransform>();
        for (int i = 0; i < 4; ++i) GameObject::Create("Square", &holder.transform()).AddComponent<RectTransform>();
        // The component is added while its object is inactive, so it does not wake before its
        // phrases are filled in. Switching the holder on then wakes it with the list complete. The
        // squares are not assigned here: the component collects the four from under the holder.
        holder.SetActive(false);
        anim = &holder.AddComponent<LoadingAnimation>();
        for (auto* p : phrases) anim->_phrases.emplace_back(p);
        holder.SetActive(true);
    }
    int ActivePhrases() const {
        int n = 0;
        for (auto* p : phrases) n += p->activeSelf() ? 1 : 0;
        return n;
    }

    std::vector<GameObject*> phrases;
    LoadingAnimation* anim = nullptr;
    std::shared_ptr<engine::ReactiveProperty<bool>> languageInited = std::make_shared<engine::ReactiveProperty<bool>>(false);
};

TEST_F(LoadingAnimationTest, SquaresStartSmall) {
    ASSERT_EQ(anim->squares.size(), 4u);
    for (auto& s : anim->squares) EXPECT_EQ(s->sizeDelta().x, 40.0f);
}

TEST_F(LoadingAnimationTest, APhraseShowsOnlyOnceTheLanguageIsApplied) {
    anim->StartAnimation(languageInited);
    EXPECT_EQ(ActivePhrases(), 0) << "every phrase is hidden until the language is in";
    languageInited->SetValue(true);
    EXPECT_EQ(ActivePhrases(), 1);
}

TEST_F(LoadingAnimationTest, ALanguageAlreadyAppliedShowsAPhraseAtOnce) {
    languageInited->SetValue(true);
    anim->StartAnimation(languageInited);
    EXPECT_EQ(ActivePhrases(), 1);
}

// Several starts before the language is in wait once, so only one phrase comes up.
TEST_F(LoadingAnimationTest, RepeatedStartsBeforeTheLanguageShowOnePhrase) {
    anim->StartAnimation(languageInited);
    anim->StartAnimation(languageInited);
    anim->StartAnimation(languageInited);
    // The repeated starts must share one subscription; three would each bring up a phrase when the
    // flag turns true.
    EXPECT_EQ(languageInited->SubscriberCount(), 1u);
    languageInited->SetValue(true);
    EXPECT_EQ(ActivePhrases(), 1);
}

TEST_F(LoadingAnimationTest, SquaresPulseOnUnscaledTimeAndStopSmall) {
    // Scaled time stands still from here on, so any growth comes from the unscaled clock.
    Engine().time().SetTimeScale(0.0f);
    anim->StartAnimation(languageInited);
    // The squares start 0.1 s apart, at 0, 0.1, 0.2 and 0.3 s, so this moment catches one at its
    // peak, one partly grown and one about to start.
    Frames(18);  // 0.3 s: the first square is at its largest
    EXPECT_NEAR(anim->squares[0]->sizeDelta().x, 1000.0f, 1.0f);
    EXPECT_GT(anim->squares[2]->sizeDelta().x, 40.0f) << "the third started 0.2 s later";
    EXPECT_LT(anim->squares[2]->sizeDelta().x, 1000.0f);
    EXPECT_EQ(anim->squares[3]->sizeDelta().x, 40.0f) << "the last one starts just now";
    // Two more seconds, to tell a repeating sequence from one that plays once.
    Frames(120);
    EXPECT_TRUE(anim->masterSequence && anim->masterSequence->IsPlaying()) << "it repeats without end";

    anim->gameObject().SetActive(false);  // the background goes down
    EXPECT_EQ(anim->masterSequence, nullptr);
    for (auto& s : anim->squares) EXPECT_EQ(s->sizeDelta().x, 40.0f);
}

}  // namespace
