#pragma once

#include "actors/actor_job.h"
#include "products/jobs/actor_supply_job_base.h"

/// A facility output that workers fetch from, beside the facility's container and allocator.
class ActorSupplyJob : public ActorJob<ActorSupplyJobBase> {
public:
    /// True without a container (an endless source); otherwise whether it holds a product.
    bool Available() override;
};
