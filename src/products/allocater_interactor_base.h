#pragma once

#include "platform/scene/component.h"
#include "platform/core/handle.h"

namespace platform {
class Collider;
}

class ProductAllocaterBase;

/// A trigger volume on or under an allocator: the player standing in it is served by the allocator.
class AllocaterInteractorBase : public platform::Component {
public:
    /// The nearest allocator on the object or its ancestors, found on creation.
    platform::Ref<ProductAllocaterBase> allocater;

    void OnCreate() override;
    /// A "Player" body entering starts being served; other bodies are ignored.
    void OnTriggerEnter(platform::Collider& other) override;
    /// A "Player" body leaving stops being served.
    void OnTriggerExit(platform::Collider& other) override;
};

/// The allocator trigger placed in scenes.
class AllocaterInteractor : public AllocaterInteractorBase {};
