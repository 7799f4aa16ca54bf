#include "game/gameplay/FloatingDamageText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

void FloatingDamageText::ExecuteAnimation(engine::Vector3 position, std::string text) {
    _text->SetText(std::move(text));
    transform().SetPosition(position);
    transform().SetLocalScale(engine::Vector3::one);

    // The tweens die with the object; the handle to this component also covers it being removed
    // from the object on its own.
    engine::Ref<FloatingDamageText> self(this);
    engine::DOMoveY(transform(), position.y + _yValue, _durationMove)
        ->SetLink(gameObject())
        ->OnComplete([self] {
            if (!self) return;
            engine::DOScale(self->transform(), 0.0f, self->_durationScale)
                ->SetDelay(self->_durationDelayScale)
                ->SetLink(self->gameObject())
                ->OnComplete([self] {
                    if (self) self->gameObject().SetActive(false);
                });
        });
}
