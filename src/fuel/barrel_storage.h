#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

namespace platform {
class Transform;
}  // namespace platform

class FactorySequencer;
class ProductContainerBase;
class ProductDefinitionBase;

/// The empty-barrel belt: one barrel every `beltTime` seconds rides from the belt's start to its end and
/// onto the stack, while the stack holds at most `storageCapacity` (barrels on the belt are not counted).
class BarrelStorage : public platform::Component {
public:
    /// The stack of empty barrels: the first grid layout among the children, taken at start.
    platform::Ref<FactorySequencer> _barrelStacker;
    /// The empty barrel.
    platform::Ref<ProductDefinitionBase> emptyBarrelDefinition;
    /// Belt start (0) and belt end (1).
    std::vector<platform::Ref<platform::Transform>> generationNodesList;
    /// A barrel is started only while the stack holds at most this many.
    int32_t storageCapacity = 20;
    /// Belt travel time and generation period, seconds.
    float beltTime = 1.0f;

    /// The stack's container; none without a stack.
    ProductContainerBase* StackContainer() const;
    /// Starts a barrel now when the stack has room for one more; false when it does not (or cannot).
    bool StartBarrel();
    /// Starts barrels for ever, from the frame after the belt starts, once the stack has restored itself.
    platform::Routine Generate();

    /// Finds the stack and starts the belt.
    void OnFirstEnable() override;

private:
    bool mWarned = false;
};
