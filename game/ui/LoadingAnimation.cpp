/*
 * Drives a looping pulse over the child rectangles of its object and reveals one random phrase
 * once the language flag is true. Awake gathers the rectangles, so StartAnimation has something to
 * pulse only after that has run. StartAnimation hides the phrases, replaces any earlier wait and
 * sequence, then builds the new loop. Disabling the object stops the loop, while a pending
 * language wait stays until it fires, is replaced or the object is destroyed.
 */
#include "game/ui/LoadingAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

void LoadingAnimation::Awake() {
    BaseMonobehaviour::Awake();
    squares.clear();
    for (engine::Transform* child : transform().children())
        if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) {
            rect->SetSizeDelta(Vector2(minSize, minSize));
            squares.emplace_back(rect);
        }
}

void LoadingAnimation::OnDisable() { StopAnimation(); }

void LoadingAnimation::OnDestroy() {
    DropLanguageWait();
    BaseMonobehaviour::OnDestroy();
}

void LoadingAnimation::DropLanguageWait() {
    if (_langDisposable) _langDisposable->Dispose();
    _langDisposable.reset();
}

void LoadingAnimation::ShowRandomPhrase() {
    if (_phrases.empty()) return;
    // The upper bound is the count itself and must be excluded for the index to be valid: three
    // phrases give 0, 1 or 2.
    const int pick = gameObject().engine().random().Range(0, static_cast<int>(_phrases.size()));
    if (auto* phrase = _phrases[static_cast<std::size_t>(pick)].get()) phrase->SetActive(true);
}

void LoadingAnimation::StartAnimation(const std::shared_ptr<engine::ReactiveProperty<bool>>& languageInited) {
    for (auto& phrase : _phrases)
        if (auto* go = phrase.get()) go->SetActive(false);

    DropLanguageWait();
    if (languageInited && languageInited->Value()) {
        ShowRandomPhrase();
    } else if (languageInited) {
        engine::Ref<LoadingAnimation> self(this);
        _langDisposable = languageInited->SubscribeWithoutReplay([self](const bool& inited) {
            if (!inited || !self) return;
            self->DropLanguageWait();
            self->ShowRandomPhrase();
        });
    }

    if (masterSequence) masterSequence->Kill();
    masterSequence = engine::CreateSequence();
    for (std::size_t i = 0; i < squares.size(); ++i) {
        auto* square = squares[i].get();
        if (!square) continue;
        auto pulse = engine::CreateSequence();
        pulse->Append(engine::DOSizeDelta(*square, Vector2(maxSize, maxSize), animationDuration)
                          ->SetEase(engine::Ease::InOutSine)
                          ->SetUpdate(true));
        pulse->Append(engine::DOSizeDelta(*square, Vector2(minSize, minSize), animationDuration)
                          ->SetEase(engine::Ease::InOutSine)
                          ->SetUpdate(true));
        // With the default timings, squares 0, 1 and 2 start at 0, 0.1 and 0.2 s and each takes
        // 0.6 s to grow and shrink, so the pulses overlap. A square that is gone leaves its slot
        // empty, as the index still counts it.
        masterSequence->Insert(delayBetween * static_cast<float>(i), pulse);
    }
    masterSequence->SetLoops(-1)->SetUpdate(true)->SetLink(gameObject());
    _inited = true;
}

void LoadingAnimation::StopAnimation() {
    if (masterSequence) {
        masterSequence->Kill();
        masterSequence.reset();
    }
    // A killed pulse can leave a square at any size in between, so each one is put back to the
    // minimum.
    for (auto& square : squares)
        if (auto* rect = square.get()) rect->SetSizeDelta(Vector2(minSize, minSize));
}
