/*
 * Gives static access to items through one weakly held controller: lookups go to the item
 * collection or the user data, and changes go to the user data. Create must run first, since the
 * item calls pass through Require, which throws when no controller is alive. The caller of Create
 * has to keep the returned pointer, or the access ends with it.
 */
#include "game/userdata/ItemController.h"

#include <stdexcept>
#include <utility>

#include "game/items/CraftRecipe.h"
#include "game/items/Item.h"
#include "game/items/ItemCollection.h"
#include "game/userdata/UserData.h"

std::weak_ptr<ItemController> ItemController::_instance;

ItemController::ItemController(Ctx ctx) : _ctx(std::move(ctx)) {}

std::shared_ptr<ItemController> ItemController::Create(Ctx ctx) {
    if (!ctx.userData) throw std::invalid_argument("ItemController::Ctx needs the user data");
    std::shared_ptr<ItemController> controller(new ItemController(std::move(ctx)));
    // Looks at memory only: a disposed controller that someone still holds counts as the instance.
    if (!_instance.expired()) {
        controller->Dispose();
        return controller;
    }
    // The lookups set below check Instance() first, so once the controller is gone a record gets
    // null or 0 instead of Require's exception.
    _instance = controller;
    // Item records find their asset and amount through the instance, whichever it is at the time.
    SetItemSource({[](ItemIds id) -> std::shared_ptr<const Item> { return Instance() ? GetItem(id) : nullptr; },
                   [](ItemIds id) { return Instance() ? UserAmount(id) : 0; }});
    return controller;
}

std::shared_ptr<ItemController> ItemController::Instance() { return _instance.lock(); }

void ItemController::ResetInstanceForTests() {
    _instance.reset();
    SetItemSource({});
}

std::shared_ptr<ItemController> ItemController::Require() {
    auto controller = _instance.lock();
    if (!controller) throw std::logic_error("[ItemController] used before an item controller was created");
    return controller;
}

std::shared_ptr<const Item> ItemController::GetItem(ItemIds id) {
    const auto self = Require();
    if (!self->_ctx.itemCollection) return nullptr;
    return self->_ctx.itemCollection->GetItem(id);
}

int ItemController::UserAmount(ItemIds id) {
    const auto self = Require();
    return self->_ctx.userData->UserItemAmount(id);
}

void ItemController::SaveUserItems(const ItemCount& itemCount) {
    const auto self = Require();
    self->_ctx.userData->SetUserAmount(itemCount);
}

void ItemController::SaveUserItems(std::span<const ItemCount> itemCount) {
    const auto self = Require();
    UserData& userData = *self->_ctx.userData;
    for (const ItemCount& item : itemCount) userData.SetUserAmount(item);
}

bool ItemController::Craft(const CraftRecipe& recipe) {
    const auto self = Require();
    UserData& userData = *self->_ctx.userData;
    // Taken before the result is added, so a recipe whose result is also an ingredient cannot pay
    // with what it makes.
    if (!userData.ConsumeUserAmounts(recipe.RequiredItems())) return false;
    userData.AddUserAmount(ItemCount(recipe.ResultItem(), recipe.ResultCount()));
    return true;
}
