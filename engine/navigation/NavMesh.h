#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {

class Engine;
class NavObstacle;

// How a nav mesh is built: the voxel grid and the size of the agents that walk on it.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;  // walkable areas keep this far from walls
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    // The colliders whose geometry is walked on or blocks (bit n = layer n), and whether only static ones count.
    int layerMask = -1;
    bool staticOnly = true;
};

// The triangles a nav mesh is built from, in world space, and the obstacle boxes that get their own
// polygons (so that showing an obstacle closes exactly its footprint).
struct NavMeshGeometry {
    struct ObstacleVolume {
        Ref<NavObstacle> obstacle;
        Vector3 min, max;
    };

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<ObstacleVolume> obstacles;

    // The solid box and mesh colliders of the engine's active objects on the settings' layers, and every
    // nav obstacle of the loaded scenes (shown or hidden).
    static NavMeshGeometry FromScene(Engine& engine, const NavMeshBuildSettings& settings);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // A box given by its centre, half extents and axes (unit vectors times nothing: the box's own frame).
    void AddBox(const Vector3& centre, const Vector3& axisX, const Vector3& axisY, const Vector3& axisZ);
    void AddObstacle(NavObstacle& obstacle);
};

enum class NavPathStatus {
    Complete,  // the path reaches the destination
    Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
    Invalid,   // no path (no mesh under the start or the end)
};

// A navigation mesh built with Recast from walkable geometry, queried with Detour. Polygons under a
// shown obstacle are closed to paths. Main thread only.
class NavMesh {
public:
    struct Detour;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null (and error set to what went wrong) when the geometry has nothing to walk on or Recast fails.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string& error);

    // The point of the mesh nearest to position within the search extents; false when there is none.
    bool ClosestPoint(const Vector3& position, Vector3& onMesh, const Vector3& extents = {2, 4, 2}) const;
    // The corner points of the shortest path from start to end (both ends included).
    NavPathStatus FindPath(const Vector3& start, const Vector3& end, std::vector<Vector3>& corners) const;

    // Opens or closes the polygons of an obstacle's footprint (obstacles built into this mesh only).
    void SetObstacleShown(const NavObstacle& obstacle, bool shown);
    std::size_t PolygonCount() const;

    Detour& Internals() const { return *detour_; }

private:
    explicit NavMesh(std::unique_ptr<Detour> detour);
    std::unique_ptr<Detour> detour_;
};

}  // namespace eng
