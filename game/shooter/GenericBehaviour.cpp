/*
 * Gives each behaviour, as it wakes, a code derived from its runtime class.
 */
#include "game/shooter/GenericBehaviour.h"

#include <typeinfo>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/shooter/BasicBehaviour.h"

int GenericBehaviour::CodeOf(const std::type_info& type) {
    // The mask drops the sign bit, so the code is never negative, and 1 replaces 0.
    const int code = static_cast<int>(type.hash_code() & 0x7fffffffu);
    return code == 0 ? 1 : code;
}

void GenericBehaviour::Awake() {
    behaviourManager = GetComponent<BasicBehaviour>();
    speedFloat = engine::Animator::StringToHash("Speed");
    canSprint = true;
    behaviourCode = CodeOf(typeid(*this));
}
