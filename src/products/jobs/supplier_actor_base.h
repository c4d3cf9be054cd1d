#pragma once

#include "platform/scene/component.h"

/// Marks an actor that delivers: allocators that both supply and demand only take products from it.
class SupplierActorBase : public platform::Component {};
