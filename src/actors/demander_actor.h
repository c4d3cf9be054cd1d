#pragma once

#include "products/jobs/demander_actor_base.h"

/// The buyer mark placed on customers.
class DemanderActor : public DemanderActorBase {};
