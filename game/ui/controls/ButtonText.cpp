/*
 * Reads and writes a button's caption through its label reference. Both setters end in
 * RebuildLayout, which queues the layout of the label's parent, and do nothing without a label.
 */
#include "game/ui/controls/ButtonText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/utils/Utils.h"

std::string ButtonText::Text() const {
    const engine::Text* label = text.get();
    return label ? label->text() : std::string();
}

void ButtonText::Text(std::string value) {
    engine::Text* label = text.get();
    if (!label) return;
    label->SetText(std::move(value));
    RebuildLayout();
}

void ButtonText::Color(engine::Color color) {
    engine::Text* label = text.get();
    if (!label) return;
    label->SetColor(color);
    RebuildLayout();
}

void ButtonText::RebuildLayout() {
    engine::Text* label = text.get();
    if (!label) return;
    engine::Transform* parent = label->transform().parent();
    if (!parent) return;
    // A parent without a rectangle takes no part in the layout, so nothing is queued.
    if (auto* rect = parent->gameObject().GetComponent<engine::RectTransform>()) Utils::ForceRebuildLayoutOnNextFrame(*rect);
}
