#pragma once

// The Bullet objects behind a PhysicsWorld; private to this folder.

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

inline Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace eng
