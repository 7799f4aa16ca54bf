#pragma once
// The loading background's animation: its squares pulse one after another for as long as the
// background is up, and one loading phrase, picked at random, shows once the language is applied
// (before that the phrases would read in the wrong language).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class GameObject;
class RectTransform;
class Sequence;
}  // namespace engine

class LoadingAnimation : public BaseMonobehaviour {
public:
    // Set by the builder: the objects holding the phrases (at least one).
    std::vector<engine::Ref<engine::GameObject>> _phrases;
    float minSize = 40.0f;
    float maxSize = 1000.0f;
    float animationDuration = 0.3f;  // seconds of each half of a pulse
    float delayBetween = 0.1f;       // seconds between two squares' pulses

    // The rectangles of its children, collected at creation.
    std::vector<engine::Ref<engine::RectTransform>> squares;
    std::shared_ptr<engine::Sequence> masterSequence;
    bool _inited = false;
    // The one wait for the language flag; a new start replaces it, so a phrase shows once.
    engine::DisposablePtr _langDisposable;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StartAnimation(const std::shared_ptr<engine::ReactiveProperty<bool>>& languageInited);
    void StopAnimation();

private:
    void ShowRandomPhrase();
    void DropLanguageWait();
};
