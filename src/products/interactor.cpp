/*
 * Keeps the target by handle and looks up its interface on every call, so a destroyed target gives
 * null.
 */
#include "products/interactor.h"

#include "products/i_interactable.h"

IInteractable* Interactor::Interactable() const {
    platform::GameObject* target = interactableObject.Get();
    return target ? target->GetComponent<IInteractable>() : nullptr;
}

void Interactor::Init(platform::GameObject* target) {
    interactableObject = target;
}
