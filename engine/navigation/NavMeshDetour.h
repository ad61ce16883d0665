#pragma once

// The Detour objects behind a NavMesh; private to this folder.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/navigation/NavMesh.h"

namespace eng {

// Polygon flags: what the query filter lets paths through.
enum NavPolyFlags : unsigned short {
    kNavPolyWalk = 1,
};

struct NavMesh::Detour {
    struct ObstaclePolygons {
        ObjectId obstacle;
        std::vector<dtPolyRef> polygons;
    };

    Detour() : mesh(dtAllocNavMesh()), query(dtAllocNavMeshQuery()) { filter.setIncludeFlags(kNavPolyWalk); }
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;

    dtNavMesh* mesh;
    dtNavMeshQuery* query;
    dtQueryFilter filter;
    std::vector<ObstaclePolygons> obstacles;
};

inline const float* Floats(const Vector3& v) { return &v.x; }
inline Vector3 ToVector3(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace eng
