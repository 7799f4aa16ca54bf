#include "game/shooter/AttachClothing.h"

void AttachClothing::Start() {
    // A template missing either renderer throws here, which the frame logs; the clothing then stays
    // on its own skeleton.
    engine::SkinnedMeshRenderer& body = *bodyRenderer;
    engine::SkinnedMeshRenderer& clothing = *clothingRenderer;
    clothing.rootBone = body.rootBone;
    clothing.bones = body.bones;
}
