/*
 * Reads the current product count on each call, so availability follows the stock.
 */
#include "actors/actor_supply_job.h"

bool ActorSupplyJob::Available() {
    ProductContainerBase* stock = container.Get();
    return !stock || stock->ProductCount() > 0;
}
