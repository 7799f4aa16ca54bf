/*
 * Counts the rebuild before raising layoutRebuilt, so hooks already see the new count and a
 * throwing hook leaves it counted.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
    ++layoutRoot.layoutRebuildCount_;
    layoutRoot.layoutRebuilt.Invoke(layoutRoot);
}

}  // namespace engine
