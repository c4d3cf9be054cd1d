#include "extensions/nav_mesh_extensions.h"

#include <limits>

#include "platform/navigation/nav_mesh_agent.h"

using namespace platform;

float NavMeshExtensions::GetPathRemainingDistance(const NavMeshAgent& agent) {
    constexpr float kUnknown = std::numeric_limits<float>::max();
    if (agent.PathPending() || agent.PathStatus() == NavPathStatus::Invalid)
        return kUnknown;
    // Summed by the agent over the corners ahead, without a copy: queues rank many actors per re-sort.
    return agent.RemainingDistance();
}
