#pragma once

#include "products/jobs/supplier_actor_base.h"

/// The deliverer mark placed on workers.
class SupplierActor : public SupplierActorBase {};
