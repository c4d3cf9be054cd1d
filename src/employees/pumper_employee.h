#pragma once

#include "employees/employee.h"
#include "platform/core/handle.h"

namespace platform {
class Transform;
}

class Pump;

/// A pump worker: waits in the pump manager's queue and holds the pump gun in its hand.
class PumperEmployee : public Employee {
public:
    /// Where the worker holds the pump gun.
    platform::Ref<platform::Transform> Hand;
    /// The pump it is serving; none while it waits in the queue.
    platform::Ref<Pump> Job;
};
