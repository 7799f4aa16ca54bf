#include "game/gameplay/EnemyHealthView.h"

#include "engine/core/GameObject.h"

void EnemyHealthView::Show() { gameObject().SetActive(true); }
void EnemyHealthView::Hide() { gameObject().SetActive(false); }
bool EnemyHealthView::IsShown() const { return gameObject().activeSelf(); }
