/*
 * Turns the scene's colliders into the triangles and obstacle volumes that a nav mesh is built
 * from. FromScene filters box and mesh colliders by the build settings, and the helpers move their
 * shapes into world space before AddBox and AddTriangle append them. Both append to the same
 * vertex and index arrays, and indices count from the array's start, so the vertex count has to be
 * read before new vertices go in.
 */
#include <array>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace eng {
namespace {

bool Included(const Collider& collider, const NavMeshBuildSettings& settings) {
    // A trigger blocks no movement, so it must not add floor or walls to the mesh.
    if (collider.IsTrigger() || !collider.Enabled()) return false;
    if (settings.staticOnly && !collider.IsStatic()) return false;
    // One bit per layer: a collider on layer 3 is taken when the mask contains 8 (1 << 3).
    return (settings.layerMask & (1 << collider.Layer())) != 0;
}

void AddBoxCollider(NavMeshGeometry& geometry, const BoxCollider& box) {
    const Transform& transform = box.GetTransform();
    // Size is the full edge length, while AddBox wants vectors from the centre to the faces.
    // Sending each half edge through the transform keeps a turned box turned, instead of widening
    // it to its bounds.
    const Vector3 half = box.Size() * 0.5f;
    geometry.AddBox(transform.TransformPoint(box.Center()), transform.TransformVector({half.x, 0, 0}),
                    transform.TransformVector({0, half.y, 0}), transform.TransformVector({0, 0, half.z}));
}

void AddMeshCollider(NavMeshGeometry& geometry, const MeshCollider& mesh) {
    const Transform& transform = mesh.GetTransform();
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    // Testing i + 2 drops an incomplete last triple: 7 indices give two triangles, and the seventh
    // is ignored. Subtracting from the unsigned size instead would wrap around on an empty list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto vertex = [&](std::size_t k) -> const Vector3* {
            // The sign is tested before the cast, because a negative index would become a huge
            // unsigned one.
            const int index = triangles[i + k];
            return index >= 0 && static_cast<std::size_t>(index) < vertices.size() ? &vertices[static_cast<std::size_t>(index)]
                                                                                    : nullptr;
        };
        // A damaged mesh is reported by the collider itself; here its bad triangles are just left out.
        if (!vertex(0) || !vertex(1) || !vertex(2)) continue;
        // Vertices go to world space first, since AddTriangle decides the winding by the world's
        // up direction and the object may be turned over.
        geometry.AddTriangle(transform.TransformPoint(*vertex(0)), transform.TransformPoint(*vertex(1)),
                             transform.TransformPoint(*vertex(2)));
    }
}

}  // namespace

NavMeshGeometry NavMeshGeometry::FromScene(Engine& engine, const NavMeshBuildSettings& settings) {
    NavMeshGeometry geometry;
    for (BoxCollider* box : engine.FindComponents<BoxCollider>()) {
        if (Included(*box, settings)) AddBoxCollider(geometry, *box);
    }
    for (MeshCollider* mesh : engine.FindComponents<MeshCollider>()) {
        if (Included(*mesh, settings)) AddMeshCollider(geometry, *mesh);
    }
    // Hidden obstacles too, so that showing them later closes their footprint.
    for (const auto& scene : engine.Scenes()) {
        // Obstacles do not go through Included, so the layer mask and staticOnly have no effect on
        // them.
        for (SceneObject* root : scene->RootObjects()) {
            root->VisitSubtree(true, [&geometry](const SceneObject& object) {
                for (NavObstacle* obstacle : object.GetComponents<NavObstacle>()) geometry.AddObstacle(*obstacle);
                return true;
            });
        }
    }
    return geometry;
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Recast walks on triangles whose winding faces up; a mesh may be authored either way round.
    const bool facesUp = Cross(b - a, c - a).y >= 0;
    // The three vertices are this triangle's own, not shared with its neighbours, so its indices
    // are first to first + 2.
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    // Swapping the last two indices reverses the normal. With a = (0,0,0), b = (1,0,0), c =
    // (0,0,1) the cross product's y is -1, so the order becomes first, first + 2, first + 1. A
    // vertical triangle gives 0 and keeps its order.
    triangles.insert(triangles.end(), {first, facesUp ? first + 1 : first + 2, facesUp ? first + 2 : first + 1});
}

void NavMeshGeometry::AddBox(const Vector3& centre, const Vector3& axisX, const Vector3& axisY, const Vector3& axisZ) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis: corner 5 (binary 101) lies at +X, -Y, +Z. The
        // face table relies on this numbering.
        corners[static_cast<std::size_t>(i)] = centre + axisX * ((i & 1) ? 1.0f : -1.0f) +
                                               axisY * ((i & 2) ? 1.0f : -1.0f) + axisZ * ((i & 4) ? 1.0f : -1.0f);
    }
    // Each face as two triangles wound to face outwards (away from the centre).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& face : kFaces) {
        const Vector3& a = corners[static_cast<std::size_t>(face[0])];
        const Vector3& b = corners[static_cast<std::size_t>(face[1])];
        const Vector3& c = corners[static_cast<std::size_t>(face[2])];
        const Vector3& d = corners[static_cast<std::size_t>(face[3])];
        // The midpoint of the diagonal from a to c is the face's centre, so this vector points out
        // of the box.
        const Vector3 outward = (a + c) * 0.5f - centre;
        // Tested per face because mirrored axes reverse the winding. For the face 2, 3, 7, 6 with
        // unit axes the cross product is (0,-4,0) and outward is (0,1,0); the dot product is -4,
        // so the swapped order is used.
        const bool outwards = Dot(Cross(b - a, c - a), outward) >= 0;
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        if (outwards) {
            triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        } else {
            triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
    }
}

void NavMeshGeometry::AddObstacle(NavObstacle& obstacle) {
    // The bounds are those of this moment; moving the obstacle afterwards does not change the
    // volume.
    ObstacleVolume volume{&obstacle, {}, {}};
    obstacle.WorldBounds(volume.min, volume.max);
    obstacles.push_back(volume);
}

}  // namespace eng
