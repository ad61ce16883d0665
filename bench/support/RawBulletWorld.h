#pragma once
// The baseline of the physics benches: the same shapes in a bare Bullet collision world, queried directly, so
// that a ratio measures what the engine's physics layer adds. Header-only: the benches that use it link Bullet.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace thimbra::bench {

inline btVector3 Bt(const eng::Vector3& v) { return {v.x, v.y, v.z}; }

// A collision world holding unturned objects, each on one layer (group 1 << layer) and seen by every query.
struct RawBulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    RawBulletWorld() = default;
    RawBulletWorld(const RawBulletWorld&) = delete;
    RawBulletWorld& operator=(const RawBulletWorld&) = delete;
    ~RawBulletWorld() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    void Add(std::unique_ptr<btCollisionShape> shape, const eng::Vector3& position, int layer, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
        if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(object.get(), 1 << layer, -1);
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(object));
    }
};

// Every hit of a sweep, up to N, as the baseline of an all-hits query.
template <std::size_t N>
struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
    std::array<btScalar, N> fractions{};
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (count < static_cast<int>(fractions.size())) fractions[static_cast<std::size_t>(count++)] = result.m_hitFraction;
        return 1;
    }
};

}  // namespace thimbra::bench
