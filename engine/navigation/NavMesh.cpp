/*
 * Builds a single-tile navigation mesh from triangles with Recast and answers point and path
 * queries on it with Detour. Build runs the stages in order: voxels, walkable areas, regions,
 * contours, polygons, then Detour data. Each obstacle box is given its own area id on the voxel
 * field, so its footprint becomes separate polygons. Their references are collected once, and
 * showing or hiding an obstacle later only switches polygon flags, without a rebuild. The Recast
 * objects are temporary; the finished mesh keeps only the Detour state.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>

#include "engine/navigation/NavMeshDetour.h"
#include "engine/navigation/NavObstacle.h"

namespace eng {
namespace {

// Nodes the path search may visit; enough for a room with a few hundred polygons.
constexpr int kSearchNodes = 2048;
// Caps both the polygons and the corner points of one FindPath call.
constexpr int kMaxPathPolygons = 256;
// Detour's own limit per polygon; its data builder refuses a larger value.
constexpr int kMaxVerticesPerPolygon = 6;
// Obstacle footprints get area ids 1, 2, ...; the rest of the walkable surface keeps Recast's own id.
constexpr int kMaxObstacles = RC_WALKABLE_AREA - 1;

// Takes the free function as a template argument, so the deleter holds no state and every early
// return releases the Recast object with its matching function.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* object) const { Free(object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Turns world units into voxel counts. Agent height and radius round up and climb rounds down, so
// the grid never promises more room than the agent has: radius 0.5 with cell size 0.2 is 2.5 cells
// and becomes 3, which keeps 0.6 units clear. The vertices must not be empty, since the first one
// is read for the bounds.
rcConfig ConfigFor(const NavMeshBuildSettings& settings, const NavMeshGeometry& geometry) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // In cells: 12 world units, or 60 cells of 0.2.
    config.maxEdgeLen = static_cast<int>(12 / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas count cells, so these limits shrink or grow in world units with cellSize. With
    // 0.2 cells, 400 is a square of 4 by 4 units.
    config.minRegionArea = 4;
    config.mergeRegionArea = 400;
    config.maxVertsPerPoly = kMaxVerticesPerPolygon;
    // The detail values are in world units, unlike the counts above: samples 1.2 units apart for a
    // cell size of 0.2, with an error of one cell height.
    config.detailSampleDist = 6 * config.cs;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(Floats(geometry.vertices[0]), static_cast<int>(geometry.vertices.size()), config.bmin, config.bmax);
    // Needs the bounds from the line before; width and height are the cell counts along x and z.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Voxelises the geometry and marks the obstacle footprints; null when Recast runs out of memory.
CompactHeightfield BuildWalkableField(rcContext& context, const rcConfig& config, const NavMeshGeometry& geometry) {
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    const float* vertices = Floats(geometry.vertices[0]);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
        return nullptr;
    }
    // Every triangle starts as not walkable, and the marking raises those within the slope limit.
    // Steep ones are still rasterised, so they block as walls do.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.triangles.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(), areas.data(), triangleCount,
                              *solid, config.walkableClimb)) {
        return nullptr;
    }
    // This filter makes low steps walkable again and would undo the ledge filter's work, so it has
    // to run first.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield field(rcAllocCompactHeightfield());
    // Erosion runs before the obstacle boxes are marked, so it keeps the agent radius from walls
    // and drops but adds no margin around the boxes.
    if (!field || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *field) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *field)) {
        return nullptr;
    }
    // Ids start at 1 because 0 is Recast's null area; the first obstacle gets 1 and the last
    // possible one 62. Obstacles past the limit get no polygons of their own. Where boxes overlap,
    // the later one takes the cells, and cells that are not walkable stay so.
    for (std::size_t i = 0; i < geometry.obstacles.size() && i < kMaxObstacles; ++i) {
        const auto& volume = geometry.obstacles[i];
        rcMarkBoxArea(&context, Floats(volume.min), Floats(volume.max), static_cast<unsigned char>(i + 1), *field);
    }
    return field;
}

struct Polygons {
    PolyMesh mesh;
    PolyMeshDetail detail;
};

// Recast's watershed regions need the distance field first. A region never spans two area ids,
// which keeps an obstacle's footprint from sharing polygons with the floor around it. On failure
// out may be partly filled; its owners free what was made.
bool BuildPolygons(rcContext& context, const rcConfig& config, rcCompactHeightfield& field, Polygons& out) {
    if (!rcBuildDistanceField(&context, field) ||
        !rcBuildRegions(&context, field, 0, config.minRegionArea, config.mergeRegionArea)) {
        return false;
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, field, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return false;
    }
    out.mesh.reset(rcAllocPolyMesh());
    if (!out.mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *out.mesh)) return false;
    out.detail.reset(rcAllocPolyMeshDetail());
    return out.detail && rcBuildPolyMeshDetail(&context, *out.mesh, field, config.detailSampleDist,
                                               config.detailSampleMaxError, *out.detail);
}

// Expects detour.mesh and detour.query to be allocated already, and fills the mesh before the
// query that searches it.
bool CreateDetourMesh(const rcConfig& config, const NavMeshBuildSettings& settings, Polygons& polygons,
                      NavMesh::Detour& detour) {
    rcPolyMesh& mesh = *polygons.mesh;
    // Recast leaves the flags at zero, which Detour's filter treats as impassable. Obstacle
    // polygons are opened too; Build closes the shown ones afterwards.
    for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] == RC_NULL_AREA ? 0 : kNavPolyWalk;
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = polygons.detail->meshes;
    params.detailVerts = polygons.detail->verts;
    params.detailVertsCount = polygons.detail->nverts;
    params.detailTris = polygons.detail->tris;
    params.detailTriCount = polygons.detail->ntris;
    // Detour takes the agent's size in world units, so these come from the settings and not from
    // the voxel counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds and frees it with the tile. On
    // failure ownership stays here, hence the dtFree.
    if (dtStatusFailed(detour.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    return dtStatusSucceed(detour.query->init(detour.mesh, kSearchNodes));
}

// Which polygons each obstacle's area id ended up in.
void CollectObstaclePolygons(const NavMeshGeometry& geometry, NavMesh::Detour& detour) {
    const dtNavMesh& mesh = *detour.mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    // A polygon reference combines the tile's base with the polygon's index, so polygon 5 is base
    // | 5.
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (std::size_t i = 0; i < geometry.obstacles.size() && i < kMaxObstacles; ++i) {
        NavMesh::Detour::ObstaclePolygons entry{geometry.obstacles[i].obstacle.Id(), {}};
        for (int p = 0; p < tile->header->polyCount; ++p) {
            // The same i + 1 that BuildWalkableField wrote, so both loops must keep the same order
            // and limit. A box over no walkable cells gets an entry with an empty list.
            if (tile->polys[p].getArea() == i + 1) entry.polygons.push_back(base | static_cast<dtPolyRef>(p));
        }
        detour.obstacles.push_back(std::move(entry));
    }
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}
// Stands here because Detour is only declared in the header, and unique_ptr needs its full
// definition to delete it.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                        std::string& error) {
    // Must come before ConfigFor, which reads the first vertex.
    if (geometry.triangles.empty()) {
        error = "no walkable geometry: no solid box or mesh collider on the given layers";
        return nullptr;
    }
    // False switches off Recast's logging and timers.
    rcContext context(false);
    const rcConfig config = ConfigFor(settings, geometry);
    CompactHeightfield field = BuildWalkableField(context, config, geometry);
    Polygons polygons;
    if (!field || !BuildPolygons(context, config, *field, polygons)) {
        error = "the nav mesh could not be built (Recast ran out of memory)";
        return nullptr;
    }
    // Detour's data builder also refuses an empty mesh, so testing here gives the caller the more
    // exact reason.
    if (polygons.mesh->npolys == 0) {
        error = "no walkable surface: the geometry has no floor wide and high enough for an agent";
        return nullptr;
    }
    auto detour = std::make_unique<Detour>();
    if (!CreateDetourMesh(config, settings, polygons, *detour)) {
        error = "the nav mesh data could not be created (too many polygons or vertices for one tile)";
        return nullptr;
    }
    CollectObstaclePolygons(geometry, *detour);
    // The constructor is private, which std::make_unique cannot call.
    std::unique_ptr<NavMesh> navMesh(new NavMesh(std::move(detour)));
    // The polygons are all open at this point, so the obstacles' current state is applied before
    // anyone can search the mesh.
    for (const auto& volume : geometry.obstacles) {
        if (volume.obstacle) navMesh->SetObstacleShown(*volume.obstacle, volume.obstacle->IsShown());
    }
    return navMesh;
}

bool NavMesh::ClosestPoint(const Vector3& position, Vector3& onMesh, const Vector3& extents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds nothing can still succeed with reference 0, so both are tested; onMesh
    // is then left unchanged.
    if (dtStatusFailed(detour_->query->findNearestPoly(Floats(position), Floats(extents), &detour_->filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    onMesh = ToVector3(nearest);
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls it straight
// into corners. The first and last corners are therefore points on the mesh, not the given
// positions. Corners is cleared first, so it is empty whenever an end or the polygon search fails.
NavPathStatus NavMesh::FindPath(const Vector3& start, const Vector3& end, std::vector<Vector3>& corners) const {
    corners.clear();
    const Vector3 extents{2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float startPoint[3], endPoint[3];
    dtNavMeshQuery& query = *detour_->query;
    query.findNearestPoly(Floats(start), Floats(extents), &detour_->filter, &startRef, startPoint);
    query.findNearestPoly(Floats(end), Floats(extents), &detour_->filter, &endRef, endPoint);
    if (startRef == 0 || endRef == 0) return NavPathStatus::Invalid;
    dtPolyRef path[kMaxPathPolygons];
    int pathCount = 0;
    const dtStatus status = query.findPath(startRef, endRef, startPoint, endPoint, &detour_->filter, path, &pathCount,
                                           kMaxPathPolygons);
    if (dtStatusFailed(status) || pathCount == 0) return NavPathStatus::Invalid;
    float straight[kMaxPathPolygons * 3];
    int straightCount = 0;
    // For a partial path Detour moves the end point onto the last polygon, so the corners stop
    // where the path does.
    query.findStraightPath(startPoint, endPoint, path, pathCount, straight, nullptr, nullptr, &straightCount,
                           kMaxPathPolygons);
    for (int i = 0; i < straightCount; ++i) corners.push_back(ToVector3(&straight[i * 3]));
    // The last polygon is compared as well because a path can be cut by the buffer: one of 300
    // polygons stops at 256, short of endRef, and counts as partial.
    return path[pathCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavPathStatus::Complete
                                                                                      : NavPathStatus::Partial;
}

// Takes effect for the next search at once, and agents notice it when they check their corridor.
// An obstacle that was not built into this mesh matches no entry and changes nothing.
void NavMesh::SetObstacleShown(const NavObstacle& obstacle, bool shown) {
    for (const auto& entry : detour_->obstacles) {
        if (entry.obstacle != obstacle.Id()) continue;
        for (dtPolyRef polygon : entry.polygons) detour_->mesh->setPolyFlags(polygon, shown ? 0 : kNavPolyWalk);
    }
}

std::size_t NavMesh::PolygonCount() const {
    // Goes through a const reference because Detour's public getTile is the const overload.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*detour_->mesh).getTile(0);
    // A tile slot without data has a null header, which counts as no polygons.
    return tile && tile->header ? static_cast<std::size_t>(tile->header->polyCount) : 0;
}

}  // namespace eng
