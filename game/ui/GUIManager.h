#pragma once

// The window manager. For now it holds only the shared events record; the windows come later.

#include "game/core/GUIManagerEvents.h"

class GUIManager {
public:
    using Events = GUIManagerEvents;
};
