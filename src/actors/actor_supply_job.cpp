#include "actors/actor_supply_job.h"

#include "actors/detail/job_operations.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

void ActorSupplyJob::SetUp() {
    container = GetComponent<ProductContainerBase>();
    allocater = GetComponent<ProductAllocaterBase>();
}

bool ActorSupplyJob::CheckProductDefinition(const ProductDefinitionBase* product) {
    return actors::detail::DealsIn(allocater.Get(), container.Get(), product);
}

bool ActorSupplyJob::Available() {
    ProductContainerBase* stock = container.Get();
    return !stock || stock->ProductCount() > 0;
}

void ActorSupplyJob::Activate(platform::GameObject* interactor) {
    actors::detail::Activate(allocater.Get(), interactor);
}

void ActorSupplyJob::Deactivate(platform::GameObject* interactor) {
    actors::detail::Deactivate(allocater.Get(), interactor);
}
