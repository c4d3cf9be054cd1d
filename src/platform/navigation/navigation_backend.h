#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace platform {

/// How much of the way a computed path covers.
enum class NavPathStatus {
    Complete,  ///< the last corner is the destination (on the walkable surface)
    Partial,   ///< the destination cannot be reached; the last corner is the nearest reachable point
    Invalid,   ///< no path at all; the corner list is empty
};

/// A path over the walkable surface: the corners an agent walks through, in order.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    /// World positions on the surface; the first is the start, the last the end. Empty when invalid.
    std::vector<glm::vec3> corners;
};

/// Where agents may walk and how to get from one point to another. The navigation module owns one; the
/// open-floor backend is the default, and a navigation-mesh backend built from scene geometry replaces it
/// through Navigation::SetBackend. Queries are synchronous and must be deterministic: the same inputs
/// give the same corners on every run.
class NavigationBackend {
public:
    virtual ~NavigationBackend() = default;

    /// Fills `path` with the way from `from` to `to`, reusing its corner storage. The first corner is
    /// `from` projected onto the surface; on failure the status is Invalid and the corners are empty.
    virtual void ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const = 0;
    /// The walkable point nearest to `point` (the floor below or above it); false when there is none.
    virtual bool Project(glm::vec3 point, glm::vec3& onSurface) const = 0;
};

}  // namespace platform
