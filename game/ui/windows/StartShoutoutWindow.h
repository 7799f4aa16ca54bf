#pragma once
// The window before a campaign level, in its least form: a window the level shows and the queue
// handles. Its weapon-select and settings buttons come later.
#include "game/ui/windows/BaseWindow.h"

class StartShoutoutWindow : public BaseWindow {};
