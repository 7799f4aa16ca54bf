/*
 * Assembles button objects from a style: a shared base with rectangle, image, standard button and
 * canvas group, then the game's button component on top. Captioned buttons also get a child object
 * with the label. BuildBasicButton chooses between the two kinds.
 */
#include "game/ui/controls/ControlPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonText.h"

namespace {

engine::GameObject& ButtonObject(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                                 engine::Vector2 size, const ButtonStyle& style) {
    auto& go = engine::GameObject::Create(std::string(name), &parent.transform());
    go.SetLayer(GameLayers::UI);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta set below is the button's full size
    // whatever the parent's size.
    rect.SetAnchors(style.anchor, style.anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = style.sprite;
    image.color = style.color;
    // Has to exist before the callers add the game's button component, which looks for the
    // standard button on its own object at creation.
    go.AddComponent<engine::Button>();
    go.AddComponent<engine::CanvasGroup>();
    return go;
}

void AddCaption(ButtonText& button, const ButtonStyle& style) {
    auto& go = engine::GameObject::Create("Text", &button.transform());
    go.SetLayer(GameLayers::UI);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the caption fill the button: on a
    // 200 by 60 button it is 200 by 60 too.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& label = go.AddComponent<engine::Text>(style.caption);
    label.raycastTarget = false;  // the button takes the pointer, not its caption
    label.SetFontSize(style.fontSize);
    label.SetColor(style.captionColor);
    // A style with only a literal caption gets no localization component and keeps the text given
    // above.
    if (!style.captionKey.empty()) go.AddComponent<engine::LocalizedText>().SetKey(style.captionKey);
    button.text = label;
}

}  // namespace

BasicButton& BuildBasicButton(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size, const ButtonStyle& style) {
    // Either a key or a literal text is enough to make a ButtonText, which the caller then holds
    // as a BasicButton.
    if (!style.captionKey.empty() || !style.caption.empty()) return BuildButtonText(parent, name, position, size, style);
    return ButtonObject(parent, name, position, size, style).AddComponent<BasicButton>();
}

ButtonText& BuildButtonText(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size, const ButtonStyle& style) {
    auto& button = ButtonObject(parent, name, position, size, style).AddComponent<ButtonText>();
    // The label is linked only after the component has been added, so the button's text reference
    // is still empty during its creation.
    AddCaption(button, style);
    return button;
}
