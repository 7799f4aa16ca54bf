/*
 * Adds an animated amount to the plain reward row. _count follows the number on display: the
 * setters and each counting step write it, and a new count starts from it. CountTo chains three
 * stages, growing with a tint, counting, and shrinking with the tint undone, which take 0.2 + 0.6
 * + 0.2 = 1 second together.
 */
#include "game/ui/windows/RewardView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void RewardView::SetItem(const ItemCount& itemCount) {
    ItemRewardView::SetItem(itemCount);
    _count = itemCount.Count;
}

void RewardView::SetCustomItem(int count, const std::string& icon) {
    ItemRewardView::SetCustomItem(count, icon);
    _count = count;
}

// Doubles the amount reached so far: a row at 100 goes to 200, but one caught at 150 on its way
// there goes to 300.
void RewardView::DoubleCurrencyValue() { CountTo(_count * 2); }

void RewardView::AddBonusValue(int bonusValue) { CountTo(bonusValue); }

void RewardView::ShowCount(int count) {
    _count = count;
    // The plain integer while counting; the kilo form is for the resting row only.
    if (engine::Text* value = _value.get()) value->SetText(std::to_string(count));
}

void RewardView::CountTo(int target) {
    engine::Text* value = _value.get();
    engine::RectTransform* rect = value ? value->GetComponent<engine::RectTransform>() : nullptr;
    // With nothing to animate the target is still stored at once, because count() and a later
    // doubling read it.
    if (!value || !rect) {
        ShowCount(target);
        return;
    }
    // A second count starts from what the first one reached.
    if (_sequence) _sequence->Kill();

    // The tween closures outlive this call, so they hold Refs and test them at each step instead
    // of keeping raw pointers.
    const engine::Ref<engine::RectTransform> scaled(rect);
    const auto scaleTo = [scaled](float end) {
        return engine::To<engine::Vector2>(
                   [scaled] { return scaled ? scaled->scale() : engine::Vector2{1.0f, 1.0f}; },
                   [scaled](const engine::Vector2& s) {
                       if (scaled) scaled->SetScale(s);
                   },
                   engine::Vector2{end, end}, kPopSeconds)
            ->SetTarget(*scaled);
    };
    const engine::Ref<RewardView> self(this);
    auto count = engine::To<int>([self] { return self ? self->_count : 0; },
                                 [self](const int& c) {
                                     if (self) self->ShowCount(c);
                                 },
                                 target, kCountSeconds)
                     ->SetEase(engine::Ease::InOutQuad)
                     ->SetTarget(*this);

    _sequence = engine::CreateSequence();
    // Append starts a stage after the earlier ones, and Join runs beside the stage just appended,
    // so each colour change goes with its scaling.
    _sequence->Append(scaleTo(kPopScale)->SetEase(engine::Ease::OutBack))
        ->Join(engine::DOColor(*value, _endColor, kPopSeconds))
        ->Append(count)
        ->Append(scaleTo(1.0f)->SetEase(engine::Ease::InBack))
        ->Join(engine::DOColor(*value, _startColor, kPopSeconds))
        ->SetLink(gameObject());
}

void RewardView::OnDestroy() {
    // Stops the tween before the base teardown, so no further step writes to the row.
    if (_sequence) _sequence->Kill();
    _sequence.reset();
    ItemRewardView::OnDestroy();
}
