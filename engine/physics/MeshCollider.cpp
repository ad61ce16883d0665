#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace eng {
namespace {

// A Bullet mesh shape together with the scaled vertices and indices it reads from.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::unique_ptr<btTriangleIndexVertexArray> mesh, std::vector<Vector3> vertices,
                   std::vector<int> triangles)
        : btBvhTriangleMeshShape(mesh.get(), true),
          mesh_(std::move(mesh)),
          vertices_(std::move(vertices)),
          triangles_(std::move(triangles)) {}

private:
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

std::string MeshProblem(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0) return "its triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size()) {
            return "index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", expected 0 to " +
                   std::to_string(static_cast<long>(vertices.size()) - 1);
        }
    }
    return {};
}

}  // namespace

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    // Not given a mesh yet: nothing to collide with, and nothing wrong.
    if (triangles_.empty()) return nullptr;
    if (const std::string problem = MeshProblem(vertices_, triangles_); !problem.empty()) {
        Log::Error("MeshCollider on '" + Owner().Name() + "' collides with nothing: " + problem);
        return nullptr;
    }
    // The scale is baked into the vertices; Bullet's own mesh scaling would rebuild the tree anyway.
    std::vector<Vector3> scaled(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) scaled[i] = Scale(vertices_[i], scale);
    std::vector<int> triangles = triangles_;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(scaled.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    auto mesh = std::make_unique<btTriangleIndexVertexArray>();
    mesh->addIndexedMesh(part, PHY_INTEGER);
    // Vectors keep their buffers when moved, so the pointers above stay valid inside the shape.
    return std::make_unique<OwnedMeshShape>(std::move(mesh), std::move(scaled), std::move(triangles));
}

}  // namespace eng
