/*
 * Turns a flat floor quad and its blocked quads into a Detour navigation mesh and answers point
 * and path queries on it. Build checks the input, runs the Recast stages from voxels to polygons,
 * packs the result for Detour and sets up the query object. Project and ComputePath then find the
 * nearest polygons, search a corridor between them and pull it straight into corners. Both queries
 * are const yet write to the shared query object and scratch buffers, so calls on one backend must
 * not overlap.
 */
#include "platform/navigation/nav_mesh_backend.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace platform {

namespace {

// Steeper than this is not floor; the floor is flat, so only the winding of its triangles matters.
constexpr float kWalkableSlopeDegrees = 45.0f;
// Detour accepts at most six vertices per polygon, so a larger value would make its builder refuse
// the mesh.
constexpr int kMaxVerticesPerPolygon = 6;
// Islands smaller than this many cells (a gap between two obstacles) are dropped rather than walked into.
constexpr int kMinRegionCells = 8 * 8;
// Regions below this size are merged into a neighbour where possible. At a cell size of 0.3 m, 400
// cells are 36 square metres.
constexpr int kMergeRegionCells = 20 * 20;
// Longer border edges are split; at a cell size of 0.3 m this is about 40 cells.
constexpr float kMaxEdgeMetres = 12.0f;
// How far, in cells, a simplified outline may stray from the stepped edge of the voxels.
constexpr float kMaxSimplificationError = 1.3f;
// Size of the search's node pool. A search that runs out of nodes returns the best route found so
// far, which ComputePath reports as partial.
constexpr int kQueryNodes = 2048;
// A grid past this many cells takes seconds and hundreds of megabytes: a unit mistake, not a scene.
constexpr double kMaxGridCells = 4096.0 * 4096.0;
constexpr unsigned short kWalkableFlag = 1;
// A destination this close to the mesh in the plane counts as on it.
constexpr float kOnMeshTolerance = 1e-3f;

// Binds a Recast free function to the pointer type, so every early return in Build releases what
// the earlier stages allocated.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* object) const { Free(object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool IsFinite(glm::vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool IsFinite(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool IsPositive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Twice the signed area in the (x, z) plane; positive when the corners turn so that the floor faces up.
float TwiceSignedArea(const NavFootprint& quad) {
    // A footprint's y holds world z. The unit square (0,0), (0,1), (1,1), (1,0) adds 0, 1, 1 and
    // 0, giving 2 for an area of 1; the reverse order gives -2.
    float twice = 0.0f;
    for (size_t i = 0; i < quad.size(); ++i) {
        const glm::vec2 a = quad[i];
        const glm::vec2 b = quad[(i + 1) % quad.size()];
        twice += a.y * b.x - a.x * b.y;
    }
    return twice;
}

// Writes 12 floats, x, y, z for each of the four corners; the caller supplies the room.
void ToRecast(const NavFootprint& quad, float height, float* vertices) {
    for (size_t i = 0; i < quad.size(); ++i) {
        vertices[i * 3 + 0] = quad[i].x;
        vertices[i * 3 + 1] = height;
        vertices[i * 3 + 2] = quad[i].y;
    }
}

// Returns an empty string when the input is usable. The finite checks come before the area check
// because a NaN area would compare false and pass it.
std::string CheckInput(const NavMeshSource& source, const NavMeshSettings& settings) {
    if (!IsPositive(settings.agentRadius) || !IsPositive(settings.agentHeight) ||
        !IsPositive(settings.cellSize) || !IsPositive(settings.cellHeight) ||
        !std::isfinite(settings.maxClimb) || settings.maxClimb < 0.0f)
        return "the agent radius and height and the cell size and height must be finite and above 0, the "
               "climb finite and 0 or more";
    if (!std::isfinite(source.floorHeight) || !std::all_of(source.floor.begin(), source.floor.end(),
                                                           [](glm::vec2 corner) { return IsFinite(corner); }))
        return "the floor's corners and height must be finite";
    if (std::abs(TwiceSignedArea(source.floor)) < 1e-6f)
        return "the floor has no area";
    for (const NavFootprint& blocked : source.blocked) {
        if (!std::all_of(blocked.begin(), blocked.end(), [](glm::vec2 corner) { return IsFinite(corner); }))
            return "a blocked area has a corner that is not finite";
    }
    return {};
}

}  // namespace

// Working memory for the queries, allocated once in Build. The default filter accepts polygons
// that have at least one flag set, which is why Build flags the walkable ones.
struct NavMeshBackend::Scratch {
    dtQueryFilter filter;
    dtPolyRef polygons[kMaxPolygons];
    float corners[kMaxCorners * 3];
};

// The query refers to the mesh, so it goes first. Both free functions accept null, which lets
// Build drop a half-made backend.
NavMeshBackend::~NavMeshBackend() {
    dtFreeNavMeshQuery(mQuery);
    dtFreeNavMesh(mMesh);
}

std::unique_ptr<NavMeshBackend> NavMeshBackend::Build(const NavMeshSource& source,
                                                      const NavMeshSettings& settings, std::string& error) {
    error = CheckInput(source, settings);
    if (!error.empty())
        return nullptr;

    NavFootprint floor = source.floor;
    // Recast judges the slope by the triangle's normal. A floor wound the other way would face
    // down and come out unwalkable.
    if (TwiceSignedArea(floor) < 0.0f)
        std::reverse(floor.begin(), floor.end());
    float floorVertices[12];
    ToRecast(floor, source.floorHeight, floorVertices);
    // Two triangles sharing the diagonal from corner 0 to corner 2, which covers the quad exactly
    // when it is convex.
    const int floorTriangles[6] = {0, 1, 2, 0, 2, 3};

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = kWalkableSlopeDegrees;
    // Height and radius round up and climb rounds down, so the voxel agent is no smaller or
    // nimbler than the real one. With the default settings, 2.0 / 0.2 gives 10 cells, 0.4 / 0.2
    // gives 2, and 0.5 / 0.3 rounds up to 2, which keeps 0.6 m clear.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeMetres / config.cs);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kMaxVerticesPerPolygon;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(floorVertices, 4, config.bmin, config.bmax);
    // The flat floor's own bounds have no height. A floor at 0 with agents of 2 m gets a grid from
    // -1 to 3.
    config.bmin[1] = source.floorHeight - 1.0f;
    config.bmax[1] = source.floorHeight + settings.agentHeight + 1.0f;
    // Counted in double and before the grid size is turned into integers. A floor of 1230 m by
    // 1230 m at 0.3 m is about 4100 x 4100 cells and is refused.
    const double cells = static_cast<double>((config.bmax[0] - config.bmin[0]) / config.cs) *
                         static_cast<double>((config.bmax[2] - config.bmin[2]) / config.cs);
    if (cells > kMaxGridCells) {
        error = "the floor is too large for the cell size (more than 4096 x 4096 cells)";
        return nullptr;
    }
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // False turns off Recast's own logging and timers; the error string carries the reason
    // instead.
    rcContext context(false);
    Heightfield heightfield(rcAllocHeightfield());
    CompactHeightfield compact(rcAllocCompactHeightfield());
    ContourSet contours(rcAllocContourSet());
    PolyMesh polygons(rcAllocPolyMesh());
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!heightfield || !compact || !contours || !polygons || !detail) {
        error = "out of memory";
        return nullptr;
    }
    // Zero is the null area. The marking call below raises just the triangles within the slope
    // limit to walkable.
    unsigned char floorAreas[2] = {0, 0};
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, floorVertices, 4, floorTriangles, 2,
                            floorAreas);
    // Each stage reads the output of the one before, and the chain stops at the first failure.
    if (!rcCreateHeightfield(&context, *heightfield, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, floorVertices, 4, floorTriangles, floorAreas, 2, *heightfield,
                              config.walkableClimb) ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *heightfield,
                                   *compact)) {
        error = "the floor could not be rasterised";
        return nullptr;
    }
    // The compact form holds all that later stages need, so the voxel memory is released early.
    heightfield.reset();
    // Blocked areas are marked before the erosion, so agents keep their radius from them as from the edges.
    for (const NavFootprint& blocked : source.blocked) {
        float vertices[12];
        ToRecast(blocked, source.floorHeight, vertices);
        // The height range spans the whole grid, so the footprint alone decides which cells are
        // lost. The point test works for either winding, so these quads are not reversed as the
        // floor is.
        rcMarkConvexPolyArea(&context, vertices, 4, config.bmin[1], config.bmax[1], RC_NULL_AREA, *compact);
    }
    // The order matters: erosion changes the walkable cells, the distance field measures what is
    // left, and the regions grow from that field. The border size is 0 because the mesh is a
    // single tile.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        error = "the walkable area could not be traced";
        return nullptr;
    }
    // Tested here to give a clear reason, since Detour's builder refuses an empty mesh with a bare
    // false.
    if (polygons->npolys == 0) {
        error = "no walkable area is left once the blocked areas and the agents' radius are taken off";
        return nullptr;
    }
    // Recast leaves the flags for the caller to fill. A polygon with flag 0 would be skipped by
    // every query's filter.
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The parameters borrow the arrays of the polygon and detail meshes, which must live until the
    // data is created; that call copies them into one block.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in the Recast configuration.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    std::copy(polygons->bmin, polygons->bmin + 3, params.bmin);
    std::copy(polygons->bmax, polygons->bmax + 3, params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree speeds up the box searches behind the nearest polygon lookups.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation data could not be made (too many vertices for one tile)";
        return nullptr;
    }

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<NavMeshBackend> backend(new NavMeshBackend());
    backend->mMesh = dtAllocNavMesh();
    // The mesh takes over the data block once init succeeds and frees it with the tile. Until then
    // it belongs to this function, so the failure branch frees it.
    if (!backend->mMesh || dtStatusFailed(backend->mMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation mesh could not be set up";
        return nullptr;
    }
    backend->mQuery = dtAllocNavMeshQuery();
    if (!backend->mQuery || dtStatusFailed(backend->mQuery->init(backend->mMesh, kQueryNodes))) {
        error = "the navigation query could not be set up";
        return nullptr;
    }
    backend->mScratch = std::make_unique<Scratch>();
    backend->mFloorHeight = source.floorHeight;
    // Half sizes, so the box is 4 m by 4 m in the plane. The vertical reach finds the floor from a
    // pivot anywhere along the agent's height.
    backend->mSearchExtent = {2.0f, settings.agentHeight + 1.0f, 2.0f};
    // The floor's full width serves as half size, so a box centred anywhere on the floor covers
    // all of it. For a floor from 0 to 20, a point at x 35 still reaches the mesh, while one at 45
    // does not.
    backend->mWholeMeshExtent = {(config.bmax[0] - config.bmin[0]), settings.agentHeight + 1.0f,
                                 (config.bmax[2] - config.bmin[2])};
    backend->mPolygonCount = polygons->npolys;
    return backend;
}

bool NavMeshBackend::Project(glm::vec3 point, glm::vec3& onSurface) const {
    if (!IsFinite(point))
        return false;
    dtPolyRef nearest = 0;
    float found[3];
    const float centre[3] = {point.x, point.y, point.z};
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested. The output is written on success only.
    if (dtStatusFailed(
            mQuery->findNearestPoly(centre, &mSearchExtent.x, &mScratch->filter, &nearest, found)) ||
        nearest == 0)
        return false;
    // The floor is flat: its height is exact, where the mesh's detail heights carry voxel noise.
    onSurface = {found[0], mFloorHeight, found[2]};
    return true;
}

void NavMeshBackend::ComputePath(glm::vec3 from, glm::vec3 to, NavPath& path) const {
    path.corners.clear();
    // The longest path there can be, once per path kept: later walks never grow it mid-game.
    path.corners.reserve(kMaxCorners);
    // Set before the first check, so each early return leaves an Invalid path with no corners.
    path.status = NavPathStatus::Invalid;
    if (!IsFinite(from) || !IsFinite(to))
        return;
    const dtQueryFilter& filter = mScratch->filter;
    const float startQuery[3] = {from.x, from.y, from.z};
    const float endQuery[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(mQuery->findNearestPoly(startQuery, &mSearchExtent.x, &filter, &startRef, start)) ||
        startRef == 0)
        return;
    dtPolyRef endRef = 0;
    float end[3];
    // The status can be ignored because the reference stays 0 on failure. The small box is tried
    // first, and the whole floor is searched only when it finds nothing.
    mQuery->findNearestPoly(endQuery, &mSearchExtent.x, &filter, &endRef, end);
    if (endRef == 0)
        mQuery->findNearestPoly(endQuery, &mWholeMeshExtent.x, &filter, &endRef, end);
    if (endRef == 0)
        return;

    int polygonCount = 0;
    const dtStatus found = mQuery->findPath(startRef, endRef, start, end, &filter, mScratch->polygons,
                                            &polygonCount, kMaxPolygons);
    if (dtStatusFailed(found) || polygonCount == 0)
        return;
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT);
    const dtPolyRef last = mScratch->polygons[polygonCount - 1];
    // The corridor stopped early, at an unreachable part or a full buffer. The end moves to the
    // closest point of the last polygon so that the straight path ends inside the corridor.
    if (last != endRef) {
        partial = true;
        float nearest[3];
        if (dtStatusSucceed(mQuery->closestPointOnPoly(last, end, nearest, nullptr)))
            std::copy(nearest, nearest + 3, end);
    }
    int cornerCount = 0;
    // Pulls the corridor tight into its turning points, with the start and end included. The null
    // arguments skip the per-corner flags and polygon references.
    const dtStatus straightened =
        mQuery->findStraightPath(start, end, mScratch->polygons, polygonCount, mScratch->corners, nullptr,
                                 nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straightened) || cornerCount == 0)
        return;
    if (dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL))
        partial = true;
    for (int i = 0; i < cornerCount; ++i) {
        const float* corner = &mScratch->corners[i * 3];
        path.corners.push_back({corner[0], mFloorHeight, corner[2]});
    }
    const glm::vec3 reached = path.corners.back();
    // Catches a goal that was moved onto the mesh although the corridor is complete: asked for x
    // 5.0 and ending at 4.5, the path is partial. Height is left out of the comparison.
    if (std::hypot(reached.x - to.x, reached.z - to.z) > kOnMeshTolerance)
        partial = true;
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace platform
