/*
 * Small helpers for jobs that may lack an allocator: they decide whether a product is dealt in and
 * pass the opening and closing of an exchange on to the allocator.
 */
#include "actors/detail/job_operations.h"

#include <algorithm>

#include "product_definitions/product_definition_base.h"
#include "products/product_allocater_base.h"
#include "products/product_container_base.h"

namespace actors::detail {

bool DealsIn(const ProductAllocaterBase* allocater, ProductContainerBase* container,
             const ProductDefinitionBase* product) {
    // An allocator decides alone: with an empty list the answer is false even if the container
    // holds the product.
    if (allocater) {
        // Empty entries are skipped, so a null product matches nothing.
        return std::any_of(allocater->definitions.begin(), allocater->definitions.end(),
                           [product](const auto& kind) { return kind && kind.Get() == product; });
    }
    return container && product && container->HasProduct(product);
}

void Activate(ProductAllocaterBase* allocater, platform::GameObject* interactor) {
    if (allocater)
        allocater->Activate(interactor);
}

void Deactivate(ProductAllocaterBase* allocater, platform::GameObject* interactor) {
    if (allocater)
        allocater->Deactivate(interactor);
}

}  // namespace actors::detail
