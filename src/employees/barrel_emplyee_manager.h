#pragma once

#include "actors/actor_manager.h"
#include "platform/scene/routines/routine.h"

/// The barrel workers' manager: an actor manager whose first three hired workers can each be upgraded to
/// level 3 (speed and carry capacity) by the worker upgrade popup.
class BarrelEmplyeeManager : public ActorManager {
public:
    /// Upgrades the first hired worker; level 0 does nothing.
    void SetEmployee_1_Level(int level);
    /// Upgrades the second hired worker; level 0 does nothing.
    void SetEmployee_2_Level(int level);
    /// Upgrades the third hired worker; level 0 does nothing.
    void SetEmployee_3_Level(int level);
    /// Sets worker `actorIndex` (0-based, in hiring order) to `level` once it is hired; levels outside 1 to
    /// 3 and negative indices change nothing.
    virtual void SetSpeedAndCapacity(int actorIndex, int level);
    /// Waits until `actors` holds worker `actorIndex`, then sets its speed and carry capacity. Runs on the
    /// manager.
    virtual platform::Routine WaitForEmployeeAdd(int actorIndex, int level);
};
