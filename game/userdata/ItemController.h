#pragma once

// The program's one access point to items: item records find their asset through it, and the
// windows read and change amounts through it. The first controller created is the instance; a second
// one disposes itself at once and the first stays. The instance is held weakly, so the static calls
// never reach a controller whose memory is gone; they throw std::logic_error when there is none.

#include <memory>
#include <span>

#include "game/core/BaseDisposable.h"
#include "game/enums/ItemIds.h"
#include "game/items/ItemCount.h"

class CraftRecipe;
class Item;
class ItemCollection;
class UserData;

class ItemController : public BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<UserData> userData;
        std::shared_ptr<ItemCollection> itemCollection;
    };

    // The new controller, which is disposed already when an instance exists.
    static std::shared_ptr<ItemController> Create(Ctx ctx);

    // The item collection's lookup: none for an id it lacks.
    static std::shared_ptr<const Item> GetItem(ItemIds id);
    // The stored amount, 0 when absent.
    static int UserAmount(ItemIds id);
    // Sets the stored amount; the list form sets each entry in order.
    static void SaveUserItems(const ItemCount& itemCount);
    static void SaveUserItems(std::span<const ItemCount> itemCount);
    // Takes the recipe's ingredients, all or none, then adds its result. False (and nothing changed)
    // when an ingredient falls short.
    static bool Craft(const CraftRecipe& recipe);

    // None until the first controller is created, and again once its memory is released.
    static std::shared_ptr<ItemController> Instance();
    // Tests only: forget the instance so the next controller becomes it.
    static void ResetInstanceForTests();

    const Ctx& ctx() const { return _ctx; }

protected:
    explicit ItemController(Ctx ctx);

private:
    static std::shared_ptr<ItemController> Require();

    Ctx _ctx;
    static std::weak_ptr<ItemController> _instance;
};
