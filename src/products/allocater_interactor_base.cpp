/*
 * Turns a "Player" body entering or leaving the trigger into Activate or Deactivate on the
 * allocator found at creation. Both hooks resolve the body through BodyOf, so the allocator is
 * handed the body's object and not the collider's.
 */
#include "products/allocater_interactor_base.h"

#include "products/product_allocater_base.h"
#include "products/trigger_bodies.h"

using namespace platform;

void AllocaterInteractorBase::OnCreate() {
    allocater = GetComponentInParent<ProductAllocaterBase>();
}

void AllocaterInteractorBase::OnTriggerEnter(Collider& other) {
    GameObject& body = products::detail::BodyOf(other);
    // Resolved at each event, so with no allocator found, or one destroyed since, the event does
    // nothing.
    ProductAllocaterBase* target = allocater.Get();
    if (target && body.CompareTag("Player"))
        target->Activate(&body);
}

void AllocaterInteractorBase::OnTriggerExit(Collider& other) {
    GameObject& body = products::detail::BodyOf(other);
    ProductAllocaterBase* target = allocater.Get();
    if (target && body.CompareTag("Player"))
        target->Deactivate(&body);
}
