/*
 * Binds the plate's text to one shared amount at a time; a new binding drops the previous one.
 */
#include "game/ui/plates/CurrencyPlateView.h"

#include "engine/ui/Text.h"
#include "game/utils/TextFormatting.h"

void CurrencyPlateView::SetReactiveProperty(const std::shared_ptr<engine::ReactiveProperty<int>>& value) {
    if (!value) return;
    if (_subscription) _subscription->Dispose();
    // The callback checks this reference instead of using a bare this, because the shared value
    // may outlive the plate.
    engine::Ref<CurrencyPlateView> self(this);
    _subscription = value->Subscribe([self](const int& amount) {
        if (!self) return;
        if (auto* text = self->_value.get()) text->SetText(TextFormatting::ToKiloFormat(amount));
    });
}

void CurrencyPlateView::OnDestroy() {
    if (_subscription) _subscription->Dispose();
    _subscription.reset();
    BaseMonobehaviour::OnDestroy();
}
