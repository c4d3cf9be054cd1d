#include "extensions/nav_mesh_extensions.h"

#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.h"

using namespace platform;

float NavMeshExtensions::GetPathRemainingDistance(const NavMeshAgent& agent) {
    constexpr float kUnknown = std::numeric_limits<float>::max();
    if (agent.PathPending() || agent.PathStatus() == NavPathStatus::Invalid)
        return kUnknown;
    const std::vector<glm::vec3> corners = agent.PathCorners();
    if (corners.empty())
        return kUnknown;
    float distance = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        distance += glm::distance(corners[i - 1], corners[i]);
    return distance;
}
