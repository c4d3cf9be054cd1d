#pragma once

#include <cstdint>

#include "platform/core/handle.h"
#include "platform/scene/component.h"

namespace platform {
class Transform;
}

class Driller;
class PetrolHolesArea;

/// An oil deposit of the field, used up when the rig that claimed it runs dry.
class PetrolHole : public platform::Component {
public:
    /// A marker that pops up when the hole is new.
    platform::Ref<platform::Transform> indicator;
    /// Oil of the deposit.
    int32_t oilAmount = 1000;
    /// The rig that claimed the hole; none while free.
    platform::Ref<Driller> driller;
    /// The area the hole belongs to, looked up once.
    platform::Ref<PetrolHolesArea> ownerArea;

    /// Used up: leaves the stored field at once and goes. Twice, or on a going hole, does nothing.
    void Finish();
    /// The indicator pop.
    void Indicate();

private:
    PetrolHolesArea* Area();
    bool mFinished = false;
};
