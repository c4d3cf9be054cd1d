#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/navigation_backend.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

/// A convex four-sided area of the floor, as world (x, z) corners in order around it.
using NavFootprint = std::array<glm::vec2, 4>;

/// What a navigation mesh is built from: one flat walkable quad at a height, minus the footprints of
/// holes and obstacles. Obstacles keep agents their radius away; the quad's own edges do too.
struct NavMeshSource {
    /// The walkable floor's corners, (x, z) in order around it.
    NavFootprint floor{};
    /// World y of the floor.
    float floorHeight = 0.0f;
    /// Areas where nobody walks: holes in the floor and what stands on it.
    std::vector<NavFootprint> blocked;
};

/// The agents' size and the mesh's resolution. Cells smaller than the radius keep narrow gaps open.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// The highest step an agent walks up; a solid shape lower than this above the floor does not block.
    float maxClimb = 0.4f;
    /// Horizontal cell edge in metres: the build's cost grows with the square of the floor's size over it.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
};

/// Paths over a navigation mesh: the floor minus what blocks it, shrunk by the agent's radius, with
/// the shortest corner path through it. The same source and settings give the same mesh and paths on
/// every run. Queries allocate nothing beyond the corner list they fill (kept by the caller).
class NavMeshBackend final : public NavigationBackend {
public:
    /// Builds the mesh; null with `error` set to why when the source has no walkable area left.
    static std::unique_ptr<NavMeshBackend> Build(const NavMeshSource& source, const NavMeshSettings& settings,
                                                 std::string& error);
    ~NavMeshBackend() override;
    NavMeshBackend(const NavMeshBackend&) = delete;
    NavMeshBackend& operator=(const NavMeshBackend&) = delete;

    /// The corner path from `from` to `to`. A destination off the mesh, or on a part the start cannot
    /// reach, gives a Partial path to the nearest point the start can reach; a start off the mesh
    /// gives Invalid.
    void ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const override;
    /// The nearest point of the mesh within a couple of metres of `point`; false when there is none.
    bool Project(glm::vec3 point, glm::vec3& onSurface) const override;

    /// Number of walkable polygons (a mesh's size, for reports and tests).
    int PolygonCount() const { return mPolygonCount; }

private:
    NavMeshBackend() = default;

    // One corridor's worth of polygons; a path longer than this ends early and is reported partial.
    static constexpr int kMaxPolygons = 512;
    static constexpr int kMaxCorners = 256;

    struct Scratch;

    dtNavMesh* mMesh = nullptr;
    dtNavMeshQuery* mQuery = nullptr;
    std::unique_ptr<Scratch> mScratch;
    float mFloorHeight = 0.0f;
    // Half sizes of the boxes searched for the mesh: near a point, and over the whole floor.
    glm::vec3 mSearchExtent{0.0f};
    glm::vec3 mWholeMeshExtent{0.0f};
    int mPolygonCount = 0;
};

}  // namespace platform
