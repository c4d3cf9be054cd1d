/*
 * Turns trigger events of "Player" bodies into Activate on entry and Deactivate on exit, both sent
 * to the allocator looked up at creation. Without a live allocator or a matching body, the event
 * does nothing.
 */
#include "products/allocater_interactor_base.h"

#include "products/product_allocater_base.h"
#include "products/trigger_bodies.h"

using namespace platform;

void AllocaterInteractorBase::OnCreate() {
    allocater = GetComponentInParent<ProductAllocaterBase>();
}

void AllocaterInteractorBase::OnTriggerEnter(Collider& other) {
    GameObject* body = products::detail::TaggedBodyOf(other, "Player");
    ProductAllocaterBase* target = allocater.Get();
    if (target && body)
        target->Activate(body);
}

void AllocaterInteractorBase::OnTriggerExit(Collider& other) {
    GameObject* body = products::detail::TaggedBodyOf(other, "Player");
    ProductAllocaterBase* target = allocater.Get();
    if (target && body)
        target->Deactivate(body);
}
