#pragma once

#include "products/jobs/actor_job_base.h"

/// Marks its object as a place that gives products; worker managers send actors to fetch from there.
class ActorSupplyJobBase : public ActorJobBase {};
