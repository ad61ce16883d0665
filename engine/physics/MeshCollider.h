#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// A triangle mesh for room geometry (floors, ramps, walls of any shape), in the object's local space.
// Triangles are index triples into the vertices; both sides of a triangle collide. A mesh whose indices
// are not triples or point outside the vertices is outside input gone wrong: it is reported in the log
// (naming the object) and collides with nothing until it is corrected.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<int>& Triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> triangles);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace eng
