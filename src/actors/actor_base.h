#pragma once

#include "platform/scene/component.h"

/// A walking character (a worker or a customer). Routines that serve it, such as an allocator's transfer,
/// run on this component, so stopping the actor's routines or destroying it ends them too. The actor
/// model builds its movement and life cycle on this class.
class ActorBase : public platform::Component {};
