#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/routines/routine.h"

class ActorQueue;
class GasStation;
class Pump;
class PumperEmployee;

/// The pump workers' manager: hired pump workers wait in its queue, in hiring order; once a second the head
/// of the queue is sent to a pump with a car waiting, to pick up the gun, plug it into the car and come back.
/// Its first three workers can each be upgraded to level 3 (speed) by the worker upgrade popup.
class PumperManager : public platform::Component {
public:
    /// Where idle pump workers wait; hired workers become children of its transform.
    platform::Ref<ActorQueue> actorQueue;
    /// The station on the same object, taken when first enabled.
    platform::Ref<GasStation> gasStation;
    /// Pumps a worker is serving: from dispatch until the worker finishes, so nobody else is sent there.
    std::vector<platform::Ref<Pump>> jobsPool;

    /// Seconds between two dispatches, and before the first.
    static constexpr double kDispatchSeconds = 1.0;

    /// Takes the station and starts dispatching.
    void OnFirstEnable() override;
    /// Every kDispatchSeconds: the first of the station's pumps that needs a worker and has none goes to the
    /// head of the queue, once the head has settled.
    virtual platform::Routine AssignJobs();
    /// Walks `freeEmployee` to the pump's pick point, picks up the gun, walks to the plug point, plugs it
    /// into the car and finishes the job. Runs on the worker, so it re-finds everything after each wait.
    static platform::Routine AssignJob(platform::Ref<PumperManager> manager, platform::Ref<Pump> openJob,
                                       platform::Ref<PumperEmployee> freeEmployee);
    /// `job` leaves the pool; `employee`, when given, is free again and rejoins the queue at its end.
    virtual void FinishJob(Pump* job, PumperEmployee* employee);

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

private:
    /// The first pump of the station that needs a worker and has none; null when none does.
    Pump* OpenJob() const;
};
