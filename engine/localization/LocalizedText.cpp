/*
 * Keeps the Text on the same object showing the string for a key. The label is rewritten when the
 * key is set, when the component is enabled, when the tables finish loading and when the locale
 * changes. OnEnable takes the subscriptions, and OnDisable and OnDestroy release them.
 */
#include "engine/localization/LocalizedText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::SetKey(std::string key, std::string_view table) {
    key_ = std::move(key);
    table_ = std::string(table);
    // A disabled component just stores the key; OnEnable refreshes the label later.
    if (isActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
    // Without a key the label keeps the text it has.
    if (key_.empty()) return;
    Text* label = GetComponent<Text>();
    if (!label) return;
    label->SetText(Engine::Current().localization().GetLocalizedString(table_, key_));
}

void LocalizedText::OnEnable() {
    Localization& l10n = Engine::Current().localization();
    Refresh();
    // The handles hold only a checked reference: the object may be destroyed before either fires.
    Ref<LocalizedText> self(this);
    if (!l10n.IsInitialized()) {
        whenReady_ = l10n.WhenInitialized([self] {
            if (self) self->Refresh();
        });
    }
    localeChanged_ = l10n.SubscribeSelectedLocaleChanged([self](const std::string&) {
        if (self) self->Refresh();
    });
}

void LocalizedText::OnDisable() { Unsubscribe(); }
void LocalizedText::OnDestroy() { Unsubscribe(); }

void LocalizedText::Unsubscribe() {
    // Either handle can be null, for instance when the tables were already loaded at enable time.
    // Resetting both lets OnDestroy follow OnDisable without disposing twice.
    if (whenReady_) whenReady_->Dispose();
    if (localeChanged_) localeChanged_->Dispose();
    whenReady_.reset();
    localeChanged_.reset();
}

}  // namespace engine
