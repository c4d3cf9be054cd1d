#pragma once

namespace platform {
class GameObject;
}

class ProductAllocaterBase;
class ProductContainerBase;
class ProductDefinitionBase;

namespace actors::detail {

/// What both job kinds deal in: the allocator's list when there is one, else what the container holds.
bool DealsIn(const ProductAllocaterBase* allocater, ProductContainerBase* container,
             const ProductDefinitionBase* product);
/// Opens the allocator's exchange with `interactor`; nothing without an allocator.
void Activate(ProductAllocaterBase* allocater, platform::GameObject* interactor);
/// Closes it; nothing without an allocator.
void Deactivate(ProductAllocaterBase* allocater, platform::GameObject* interactor);

}  // namespace actors::detail
