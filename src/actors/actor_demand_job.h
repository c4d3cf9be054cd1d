#pragma once

#include "actors/actor_job.h"
#include "products/jobs/actor_demand_job_base.h"

/// A facility input or a table that workers deliver to, beside the facility's container and allocator.
class ActorDemandJob : public ActorJob<ActorDemandJobBase> {
public:
    /// False without a container; otherwise whether it has room.
    bool Available() override;
};
