#pragma once

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

class ActorQueue;

/// The pump workers' manager: hired pump workers wait in its queue, in hiring order, and its first three
/// workers can each be upgraded to level 3 (speed) by the worker upgrade popup.
class PumperManager : public platform::Component {
public:
    /// Where idle pump workers wait; hired workers become children of its transform.
    platform::Ref<ActorQueue> actorQueue;

    /// Upgrades the first hired worker; level 0 does nothing.
    void SetEmployee_1_Level(int level);
    /// Upgrades the second hired worker; level 0 does nothing.
    void SetEmployee_2_Level(int level);
    /// Upgrades the third hired worker; level 0 does nothing.
    void SetEmployee_3_Level(int level);
    /// Sets the speed of worker `actorIndex` (the queue transform's child at that index) to `level` once it
    /// is hired; levels outside 1 to 3 and negative indices change nothing.
    virtual void SetSpeedAndCapacity(int actorIndex, int level);
    /// Waits until the queue's line holds more than `actorIndex` workers, then sets the speed of the queue
    /// transform's child `actorIndex`. Runs on the manager.
    virtual platform::Routine WaitForEmployeeAdd(int actorIndex, int level);

    /// How many workers are hired: the children of the queue's transform.
    int WorkerCount() const;
};
