#pragma once

// The Bullet objects behind a PhysicsWorld; private to this folder.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

struct PhysicsWorld::Bullet {
    // Nor does it look for new pairs whenever a body is added or moves.
    Bullet() { broadphase.m_deferedcollide = true; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // The world is only queried, never stepped, so nothing reads the broadphase's overlapping pairs: it keeps
    // none (a pair cache walks all its pairs on every removal).
    btNullPairCache noPairs;
    btDbvtBroadphase broadphase{&noPairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // The triggers' bounds, on their own, so that one walk of this tree against the broadphase's finds every
    // collider a trigger may touch (a broadphase query per trigger from the root costs more per trigger as
    // the world grows).
    btDbvt triggers;
};

inline Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

// Whether two collision objects touch or overlap, by the narrow phase a broadphase contact test uses.
inline bool Touch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    struct AnyContact : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touching = true;
            return 0;
        }
        bool touching = false;
    } contact;
    world.contactPairTest(&a, &b, contact);
    return contact.touching;
}

}  // namespace eng
