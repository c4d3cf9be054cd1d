#pragma once

#include "actors/actor_base.h"

/// An actor that buys: allocators that both supply and demand only give products to it.
class DemanderActorBase : public ActorBase {};
