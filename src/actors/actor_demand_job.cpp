#include "actors/actor_demand_job.h"

#include "actors/detail/job_operations.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

void ActorDemandJob::SetUp() {
    container = GetComponent<ProductContainerBase>();
    allocater = GetComponent<ProductAllocaterBase>();
}

bool ActorDemandJob::CheckProductDefinition(const ProductDefinitionBase* product) {
    return actors::detail::DealsIn(allocater.Get(), container.Get(), product);
}

bool ActorDemandJob::Available() {
    ProductContainerBase* stock = container.Get();
    return stock && stock->Available();
}

void ActorDemandJob::Activate(platform::GameObject* interactor) {
    actors::detail::Activate(allocater.Get(), interactor);
}

void ActorDemandJob::Deactivate(platform::GameObject* interactor) {
    actors::detail::Deactivate(allocater.Get(), interactor);
}
