#pragma once

#include "platform/scene/component.h"

/// Marks an actor that buys: allocators that both supply and demand only give products to it.
class DemanderActorBase : public platform::Component {};
