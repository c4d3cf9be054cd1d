#pragma once

#include "actors/actor_base.h"

/// An actor that delivers: allocators that both supply and demand only take products from it.
class SupplierActorBase : public ActorBase {};
