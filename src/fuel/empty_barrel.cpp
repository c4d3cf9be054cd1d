#include "fuel/empty_barrel.h"

#include <algorithm>

#include <fmt/format.h>

#include "frame/lazy.h"
#include "frame/tarn_audio_source.h"
#include "fuel/barrel_roll.h"
#include "platform/media/haptics.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "player/player_oil.h"
#include "product_definitions/product_item.h"
#include "products/product_container.h"

using namespace platform;

void EmptyBarrel::OnFirstEnable() {
    if (!_productItem)
        _productItem = GetComponentInParent<ProductItem>();
}

ProductItem* EmptyBarrel::HeldIn(ProductContainerBase& container) const {
    // The product is the entry whose object carries this trigger (on itself or below): a definition adds
    // its own ProductItem to every copy, so the one found at start may not be the listed one.
    for (const Ref<ProductItem>& entry : container.products) {
        const ProductItem* item = entry.Get();
        if (!item)
            continue;
        for (const GameObject* at = &GetGameObject(); at; at = at->Parent())
            if (at == &item->GetGameObject())
                return entry.Get();
    }
    return nullptr;
}

void EmptyBarrel::OnTriggerEnter(Collider& other) {
    GameObject& platformObject = other.GetGameObject();
    if (!platformObject.CompareTag("Platform"))
        return;
    Lazy& lazy = Lazy::Of(*this);
    PlayerOil* carrier = lazy.playerOil.Get();
    ProductContainer* carried = carrier ? carrier->CarriedContainer() : nullptr;
    // A barrel on the belt, a stack, a worker or a platform already is not the player's to drop.
    ProductItem* product = carried ? HeldIn(*carried) : nullptr;
    if (!product)
        return;
    if (TarnAudioSource* sound = lazy.tarnAudioSource.Get())
        sound->PlayOneShot(releaseSound);
    if (BarrelRoll* roll = GetComponentInParent<BarrelRoll>())
        roll->SetEnabled(false);
    ProductContainerBase* target = platformObject.GetComponentInChildren<ProductContainerBase>(true);
    if (!target) {
        if (!mWarnedNoContainer)
            GetLog().Error(
                fmt::format("[FUEL] platform '{}' has no product container; the barrel stays carried",
                            platformObject.Name()));
        mWarnedNoContainer = true;
        return;
    }
    if (!target->Available())
        return;
    PlayHaptic(*this, HapticKind::Light);
    if (ProductItem* taken = carried->UseProduct(product, &platformObject))
        target->Pull(taken, &platformObject);
}
