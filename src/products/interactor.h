#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/core/handle.h"

class IInteractable;

/// A component bound to an interactable object. Part of the engine layer; nothing in the game uses it
/// yet, so activating and setting values do nothing.
class Interactor : public platform::Component {
public:
    /// The object acted on.
    platform::Ref<platform::GameObject> interactableObject;

    /// The first IInteractable on `interactableObject`; null without one.
    IInteractable* Interactable() const;
    /// Stores the object to act on.
    void Init(platform::GameObject* target);
    /// Does nothing.
    void Activate(bool state) { static_cast<void>(state); }
    /// Does nothing.
    void SetValue(float value) { static_cast<void>(value); }
};
