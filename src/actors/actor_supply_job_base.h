#pragma once

#include "platform/scene/component.h"

/// Marks its object as a place that gives products; worker managers send actors to fetch from there.
class ActorSupplyJobBase : public platform::Component {};
