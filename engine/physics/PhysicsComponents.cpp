/*
 * Registers the physics components by name, with fields that write through the components'
 * setters. RegisterCollider adds the shared collider fields and returns the registration, so the
 * caller can go on to add those of the specific shape. Going through setters matters because the
 * shape setters call ShapeChanged, which marks the shape for rebuilding.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace eng {
namespace {

// The fields every collider has.
template <class T>
ComponentRegistry::Registration<T> RegisterCollider(const char* name) {
    auto registration = ComponentRegistry::Instance().Register<T>(name);
    // The template keyword is required because the registration's type depends on T; without it
    // the < would be read as a comparison.
    registration.template Field<bool>("isTrigger", [](T& collider, bool trigger) { collider.SetTrigger(trigger); })
        .template Field<bool>("isStatic", [](T& collider, bool isStatic) { collider.SetStatic(isStatic); })
        .template Field<Vector3>("center", [](T& collider, Vector3 center) { collider.SetCenter(center); });
    return registration;
}

// Shared by CapsuleCollider and CharacterMover, which inherits SetRadius and SetHeight.
template <class T>
void AddCapsuleFields(ComponentRegistry::Registration<T> registration) {
    registration.template Field<float>("radius", [](T& capsule, float radius) { capsule.SetRadius(radius); })
        .template Field<float>("height", [](T& capsule, float height) { capsule.SetHeight(height); });
}

}  // namespace

void RegisterPhysicsComponents() {
    // Registering again replaces the entries with equal ones.
    RegisterCollider<BoxCollider>("BoxCollider").Field<Vector3>("size", [](BoxCollider& box, Vector3 size) {
        box.SetSize(size);
    });
    RegisterCollider<SphereCollider>("SphereCollider").Field<float>("radius", [](SphereCollider& sphere, float radius) {
        sphere.SetRadius(radius);
    });
    AddCapsuleFields(RegisterCollider<CapsuleCollider>("CapsuleCollider"));
    // Vertices and triangles arrive in separate calls. With the vertices first, an empty triangle
    // list still counts as no mesh yet; triangles without their vertices would be logged as a
    // problem if the shape were built in between.
    RegisterCollider<MeshCollider>("MeshCollider")
        .Field<std::vector<Vector3>>("vertices",
                                     [](MeshCollider& mesh, std::vector<Vector3> vertices) { mesh.SetVertices(std::move(vertices)); })
        .Field<std::vector<int>>("triangles",
                                 [](MeshCollider& mesh, std::vector<int> triangles) { mesh.SetTriangles(std::move(triangles)); });
    auto mover = RegisterCollider<CharacterMover>("CharacterMover");
    // The registration is passed by value and used again below, so copies have to write to the
    // same entry.
    AddCapsuleFields(mover);
    // Unlike the shape fields, these two setters mark nothing as changed; Move reads both values
    // each time it runs.
    mover.Field<float>("skinWidth", [](CharacterMover& m, float width) { m.SetSkinWidth(width); })
        .Field<int>("collisionMask", [](CharacterMover& m, int mask) { m.SetCollisionMask(mask); });
}

}  // namespace eng
