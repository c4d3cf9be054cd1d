#pragma once

#include "platform/scene/component.h"

/// Marks its object as a place that wants products; worker managers send actors to deliver there.
class ActorDemandJobBase : public platform::Component {};
