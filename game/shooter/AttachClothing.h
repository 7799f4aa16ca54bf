#pragma once
// Makes a piece of clothing deform with the body it is worn on: at start the clothing's renderer takes
// the body's skeleton (root bone and bone list).
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/Ref.h"
#include "game/core/BaseMonobehaviour.h"

class AttachClothing : public BaseMonobehaviour {
public:
    void Start() override;

    engine::Ref<engine::SkinnedMeshRenderer> clothingRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> bodyRenderer;
};
