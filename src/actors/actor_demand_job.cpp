/*
 * Availability comes from the container alone; the allocator is not asked.
 */
#include "actors/actor_demand_job.h"

bool ActorDemandJob::Available() {
    ProductContainerBase* stock = container.Get();
    return stock && stock->Available();
}
