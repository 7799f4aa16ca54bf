#pragma once
// The developer-style level lists of the menu, in their least form: windows the menu buttons open.
// Their level buttons come later.
#include "game/ui/windows/BaseWindow.h"

class LevelSelectionWindow : public BaseWindow {};

class SniperLevelSelectionWindow : public BaseWindow {};
