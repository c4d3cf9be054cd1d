/*
 * Ties a pallet to the container of its load and to the factory it stands under. The load
 * container is looked up on demand and remembered, and the count reported to the factory comes
 * from it.
 */
#include "factories/pallette.h"

#include "factories/output_machine.h"
#include "factories/stored_value.h"
#include "factories/tire_factory.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "products/product_container.h"

using namespace platform;

ProductContainer* Pallette::FindLoad() const {
    for (size_t i = 0; i < GetTransform().ChildCount(); ++i) {
        // Starts at the children, so a container on the pallet's own object is not taken for the
        // load.
        if (auto* found =
                GetTransform().GetChild(i)->GetGameObject().GetComponentInChildren<ProductContainer>(true))
            return found;
    }
    return nullptr;
}

ProductContainer* Pallette::Load() {
    // While none is found, each call searches again.
    if (!BarrelContainer)
        BarrelContainer = FindLoad();
    return BarrelContainer.Get();
}

int Pallette::LoadCount() {
    ProductContainer* load = Load();
    return load ? load->ProductCount() : 0;
}

Routine Pallette::ContactReaction(Ref<GameObject> other) {
    static_cast<void>(other);
    co_return;
}

void Pallette::PalletteGrabbed() {
    // The factory is found through the parents, so this has to run while the pallet still stands
    // under it.
    const int load = LoadCount();
    if (OutputMachine* machine = GetComponentInParent<OutputMachine>())
        machine->PalletteGrabbedCallback(load);
    else if (TireFactory* factory = GetComponentInParent<TireFactory>())
        factory->PalletteGrabbedCallback(load);
}

void Pallette::OnFirstEnable() {
    if (!Load())
        WarnAbout(*this, "has no ProductContainer among its children; it carries nothing");
}

void Pallette::OnTriggerEnter(Collider& other) {
    // Passes a handle, not the reference, because a reaction that waits can outlast the other
    // object.
    StartRoutine(ContactReaction(Ref<GameObject>(&other.GetGameObject())));
}
