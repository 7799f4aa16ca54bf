/*
 * Gives both lifecycle hooks empty bodies, so subclasses override only what they need.
 */
#include "game/core/BaseMonobehaviour.h"

void BaseMonobehaviour::Awake() {}

void BaseMonobehaviour::OnDestroy() {}
