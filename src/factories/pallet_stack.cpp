/*
 * Decides which pallet a factory loads next, always judging by the last product in the stack. The
 * functions keep no state, so each call looks at the stack afresh. A stock is restored with
 * Rebuild; a single new product goes through ForNext to get its pallet and then through Load.
 */
#include "factories/pallet_stack.h"

#include "factories/pallette.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container.h"

using namespace platform;

Pallette* PalletStack::Top(ProductContainer& stack) {
    if (stack.products.empty())
        return nullptr;
    ProductItem* top = stack.products.back().Get();
    return top ? top->GetComponent<Pallette>() : nullptr;
}

Pallette* PalletStack::AddEmpty(ProductContainer& stack, ProductDefinition& definition) {
    ProductItem* item = definition.Generate(stack.GetTransform());
    if (!item)
        return nullptr;
    stack.Pull(item, nullptr);
    return item->GetComponent<Pallette>();
}

Pallette* PalletStack::ForNext(ProductContainer& stack, ProductDefinition& definition, bool& replacedFull) {
    replacedFull = false;
    Pallette* top = Top(stack);
    // With a `barrelCapacity` of 12, a pallet holding 11 is still used and one holding 12 is not.
    if (top && top->LoadCount() < top->barrelCapacity)
        return top;
    // Must be set before AddEmpty; it stays false when there was no pallet on top at all.
    replacedFull = top != nullptr;
    return AddEmpty(stack, definition);
}

bool PalletStack::HasRoom(ProductContainer& stack) {
    Pallette* top = Top(stack);
    return (top && top->LoadCount() < top->barrelCapacity) || stack.ProductCount() < stack.Capacity();
}

void PalletStack::Rebuild(ProductContainer& stack, ProductDefinition& pallet, ProductDefinition& product,
                          int count) {
    Pallette* current = AddEmpty(stack, pallet);
    for (int i = 0; i < count && current; ++i) {
        // The first pallet already exists, so 0 is left out: 13 products start new pallets at i =
        // 6 and i = 12, giving loads of 6, 6 and 1.
        if (i > 0 && i % kRebuiltPerPallet == 0)
            current = AddEmpty(stack, pallet);
        if (!current)
            break;
        if (ProductItem* item = product.Generate(current->GetTransform()))
            Load(*current, *item);
    }
}

void PalletStack::Load(Pallette& pallette, ProductItem& item) {
    if (ProductContainer* load = pallette.Load()) {
        load->Pull(&item, nullptr);
    } else if (World* world = item.GetWorld()) {
        // The item was already created and would otherwise stay in the world with no container
        // listing it.
        world->Destroy(&item.GetGameObject());
    }
}

void PalletStack::ReplaceIfLast(ProductContainer& stack, ProductDefinition* definition) {
    if (definition && stack.ProductCount() == 1)
        AddEmpty(stack, *definition);
}
