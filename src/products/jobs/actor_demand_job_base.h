#pragma once

#include "products/jobs/actor_job_base.h"

/// Marks its object as a place that wants products; worker managers send actors to deliver there.
class ActorDemandJobBase : public ActorJobBase {};
