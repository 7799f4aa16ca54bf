#pragma once
// The health widget above a unit. For now only what the views and models switch: showing and hiding.
#include "game/core/BaseMonobehaviour.h"

class EnemyHealthView : public BaseMonobehaviour {
public:
    void Show();
    void Hide();
    bool IsShown() const;
};
