/*
 * Gives physics tests a world plus one-line helpers that spawn an object with a single collider
 * and return that collider. Each helper goes through Place first, so name, position and layer are
 * set before the component exists, and the shape's dimensions are applied afterwards. The scene
 * object owns the collider, so a returned reference must not be used after that object is
 * destroyed.
 */
#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A world with helpers that place colliders.
class PhysicsTestWorld : public World {
protected:
    eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(GetEngine()); }

    // `size` is the full edge length: size 2 at z = 6 puts the faces at z = 5 and 7. The default
    // layer 0 is matched by mask 1 as well as by -1.
    eng::BoxCollider& AddBox(const char* name, eng::Vector3 position, eng::Vector3 size, int layer = 0) {
        eng::SceneObject& object = Place(name, position, layer);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    eng::SphereCollider& AddSphere(const char* name, eng::Vector3 position, float radius, int layer = 0) {
        eng::SceneObject& object = Place(name, position, layer);
        auto& sphere = object.AddComponent<eng::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    eng::CapsuleCollider& AddCapsule(const char* name, eng::Vector3 position, float radius, float height, int layer = 0) {
        eng::SceneObject& object = Place(name, position, layer);
        auto& capsule = object.AddComponent<eng::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        return capsule;
    }
    // A square of side 2 × half in the plane z = 0 of the object, facing along -z.
    eng::MeshCollider& AddQuad(const char* name, eng::Vector3 position, float half, int layer = 0) {
        eng::SceneObject& object = Place(name, position, layer);
        auto& mesh = object.AddComponent<eng::MeshCollider>();
        mesh.SetVertices({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}});
        // Both triangles share the diagonal from corner 0 to corner 2 and run round in the same
        // order, so they face the same way.
        mesh.SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }

private:
    eng::SceneObject& Place(const char* name, eng::Vector3 position, int layer) {
        eng::SceneObject& object = Spawn(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }
};

}  // namespace thimbra::test
