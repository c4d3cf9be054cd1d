/*
 * Feeds a stack of barrels over a belt. OnFirstEnable finds the stack and starts Generate, which
 * calls StartBarrel once per beltTime; each barrel is tweened along the belt and handed to the
 * stack's container on arrival. A refused start is simply tried again a period later, so the belt
 * resumes by itself once the stack has room.
 */
#include "fuel/barrel_storage.h"

#include <fmt/format.h>

#include "factories/factory_sequencer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/tweens/tweens.h"
#include "product_definitions/product_definition_base.h"
#include "product_definitions/product_item.h"
#include "products/product_container_base.h"

using namespace platform;

ProductContainerBase* BarrelStorage::StackContainer() const {
    FactorySequencer* stacker = _barrelStacker.Get();
    return stacker ? stacker->GetComponent<ProductContainerBase>() : nullptr;
}

bool BarrelStorage::StartBarrel() {
    ProductContainerBase* stack = StackContainer();
    ProductDefinitionBase* definition = emptyBarrelDefinition.Get();
    Transform* start = generationNodesList.size() >= 2 ? generationNodesList[0].Get() : nullptr;
    Transform* end = generationNodesList.size() >= 2 ? generationNodesList[1].Get() : nullptr;
    // Checked again on every attempt, but reported only once; otherwise the endless loop would log
    // an error each period.
    if (!stack || !definition || !start || !end) {
        if (!mWarned)
            GetLog().Error(
                fmt::format("[FUEL] barrel storage '{}' needs its stack, the barrel and both belt nodes; it "
                            "makes no barrels",
                            GetGameObject().Name()));
        mWarned = true;
        return false;
    }
    // With a capacity of 20, a barrel still starts at a count of 20 and none at 21.
    if (stack->ProductCount() > storageCapacity)
        return false;
    ProductItem* barrel = definition->Generate(*start);
    if (!barrel)
        return false;
    Transform& moving = barrel->GetTransform();
    // Detached first, so that the ride to the belt's end does not depend on a parent's movement.
    moving.SetParent(nullptr);
    moving.SetPosition(start->Position());
    // The tween ends beltTime seconds later, when the barrel or the stack may be gone. The
    // callback therefore holds handles and looks both up again instead of keeping raw pointers.
    const Ref<ProductItem> product = barrel;
    const Ref<ProductContainerBase> target = stack;
    TweenMove(moving, end->Position(), beltTime).OnComplete([product, target] {
        if (ProductItem* arrived = product.Get())
            if (ProductContainerBase* container = target.Get())
                container->Pull(arrived, nullptr);
    });
    return true;
}

Routine BarrelStorage::Generate() {
    // The stack beneath starts after the belt and only then rebuilds its saved count: a first barrel
    // started against the still-empty stack would land on top of that count, one more at every launch.
    co_await wait::NextFrame{};
    while (true) {
        StartBarrel();
        co_await wait::Seconds{beltTime};
    }
}

void BarrelStorage::OnFirstEnable() {
    // A stack assigned beforehand is kept; the search fills only an empty reference.
    if (!_barrelStacker)
        _barrelStacker = GetComponentInChildren<FactorySequencer>(true);
    StartRoutine(Generate());
}
