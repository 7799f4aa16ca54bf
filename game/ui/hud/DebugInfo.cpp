/*
 * Writes values behind label captions and toggles the labels with their panel, skipping unset
 * references.
 */
#include "game/ui/hud/DebugInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void DebugView::SetValue(const std::string& value) {
    engine::Text* label = _text.get();
    if (!label) return;
    // Read once, because the label later holds a value too: "Level 3" would become "Level 34".
    if (!_origText) _origText = label->text();
    label->SetText(*_origText + value);
}

void DebugInfo::ShowDebug(bool value) {
    if (engine::Image* image = panel.get()) image->gameObject().SetActive(value);
    for (const auto& view : {difficultView, totalDpsTtk, deltaPower, currentLvl})
        if (DebugView* v = view.get()) v->gameObject().SetActive(value);
}
