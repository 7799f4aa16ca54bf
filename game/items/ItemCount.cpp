/*
 * Resolves an item's record and the amount held through one program-wide pair of callbacks, so
 * both answers depend on what SetItemSource last installed.
 */
#include "game/items/ItemCount.h"

#include <utility>

#include "engine/data/Json.h"
#include "game/items/Item.h"

namespace {

ItemSource& Source() {
    // Built on first use, so a call during static initialisation still finds a constructed, empty
    // source.
    static ItemSource source;
    return source;
}

}  // namespace

void SetItemSource(ItemSource source) { Source() = std::move(source); }

std::shared_ptr<const Item> ItemCount::GetItem() const {
    if (!_item && Source().getItem) _item = Source().getItem(Id);
    return _item;
}

::ItemCount Item::ItemCount() const {
    const int amount = Source().userAmount ? Source().userAmount(id) : 0;
    return ::ItemCount(id, amount);
}

void ReadPreset(const nlohmann::json& j, ItemCount& out) {
    engine::Read(j, "Count", out.Count);
    engine::Read(j, "Id", out.Id);
}
