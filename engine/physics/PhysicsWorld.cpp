#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldBullet.h"

namespace eng {
namespace {

Vector3 Absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

std::uint64_t KeyOf(const Object& object) {
    return (std::uint64_t{object.Id().index} << 32) | object.Id().generation;
}

// The colliders touching one trigger, as contact pairs (each pair once, whichever side is the trigger).
class TriggerContactCollector : public btCollisionWorld::ContactResultCallback {
public:
    TriggerContactCollector(const btCollisionObject& trigger, std::vector<Collider*>& touching)
        : trigger_(trigger), touching_(touching) {}

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const btCollisionObject* other = first->getCollisionObject() == &trigger_ ? second->getCollisionObject()
                                                                                 : first->getCollisionObject();
        Collider* collider = ColliderOf(other);
        if (std::find(touching_.begin(), touching_.end(), collider) == touching_.end()) touching_.push_back(collider);
        return 0;
    }

private:
    const btCollisionObject& trigger_;
    std::vector<Collider*>& touching_;
};

bool ReportsContact(const Collider& trigger, const Collider& other) {
    if (trigger.IsStatic() && other.IsStatic()) return false;
    return &trigger.Owner() != &other.Owner();
}

using TriggerHook = void (Component::*)(Collider&);

// Tells the enabled components of self's object about other.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, TriggerHook hook) {
    if (!self || !other) return;
    SceneObject& object = self->Owner();
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->Enabled() || component->IsDestroying() || !other) continue;
        (component->*hook)(*other);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_) {
        if (collider->body_->getBroadphaseHandle()) bullet_->world.removeCollisionObject(collider->body_.get());
        collider->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
    return engine.AddSystem<PhysicsWorld>();
}

// ----- membership -----

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    if (!collider.body_) {
        collider.body_ = std::make_unique<btCollisionObject>();
        collider.body_->setUserPointer(&collider);
    }
    collider.world_ = this;
    collider.worldIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    collider.settingsDirty_ = true;
    Sync(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    if (collider.body_->getBroadphaseHandle()) bullet_->world.removeCollisionObject(collider.body_.get());
    Collider* last = colliders_.back();
    colliders_[collider.worldIndex_] = last;
    last->worldIndex_ = collider.worldIndex_;
    colliders_.pop_back();
    std::erase(changed_, &collider);
    collider.markedChanged_ = false;
    collider.world_ = nullptr;
    const ObjectId gone = collider.Id();
    const auto involves = [gone](const ContactPair& pair) { return pair.a.Id() == gone || pair.b.Id() == gone; };
    std::erase_if(contacts_, involves);
    std::erase_if(previousContacts_, involves);
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    if (collider.markedChanged_) return;
    collider.markedChanged_ = true;
    changed_.push_back(&collider);
}

// ----- transforms -----

void PhysicsWorld::Sync(Collider& collider) {
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.Version();
    const int layer = collider.Layer();
    if (!collider.settingsDirty_ && version == collider.syncedVersion_ && layer == collider.syncedLayer_) return;

    const Vector3 scale = Absolute(transform.LossyScale());
    btCollisionObject& body = *collider.body_;
    body.setWorldTransform(ToBt(transform.Rotation(), transform.TransformPoint(collider.Center())));
    if (collider.settingsDirty_ || !(scale == collider.shapeScale_) || layer != collider.syncedLayer_) {
        RebuildBody(collider, scale);
    } else if (body.getBroadphaseHandle()) {
        bullet_->world.updateSingleAabb(&body);
    }
    collider.syncedVersion_ = version;
    collider.syncedLayer_ = layer;
}

void PhysicsWorld::RebuildBody(Collider& collider, const Vector3& scale) {
    btCollisionObject& body = *collider.body_;
    if (body.getBroadphaseHandle()) bullet_->world.removeCollisionObject(&body);
    if (collider.settingsDirty_ || !(scale == collider.shapeScale_)) {
        collider.shape_ = collider.BuildShape(scale);
        collider.shapeScale_ = scale;
    }
    collider.settingsDirty_ = false;
    if (!collider.shape_) return;
    body.setCollisionShape(collider.shape_.get());
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (collider.IsStatic()) flags |= btCollisionObject::CF_STATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Queries select by the layer bit; every collider may touch every other.
    bullet_->world.addCollisionObject(&body, static_cast<int>(1u << collider.Layer()), -1);
}

void PhysicsWorld::PrepareQuery() {
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        changed_[i]->markedChanged_ = false;
        Sync(*changed_[i]);
    }
    changed_.clear();
    if (!autoSync_) return;
    for (Collider* collider : colliders_) {
        if (!collider->IsStatic()) Sync(*collider);
    }
}

void PhysicsWorld::SyncTransforms() {
    changed_.clear();
    for (Collider* collider : colliders_) {
        collider->markedChanged_ = false;
        Sync(*collider);
    }
}

// ----- trigger contacts -----

void PhysicsWorld::OnPhysicsStep() {
    SyncTransforms();
    UpdateTriggerContacts();
    DeliverTriggerContacts();
}

void PhysicsWorld::UpdateTriggerContacts() {
    std::swap(contacts_, previousContacts_);
    contacts_.clear();
    for (Collider* trigger : colliders_) {
        if (!trigger->IsTrigger() || !trigger->body_->getBroadphaseHandle()) continue;
        scratch_.clear();
        TriggerContactCollector collector(*trigger->body_, scratch_);
        bullet_->world.contactTest(trigger->body_.get(), collector);
        for (Collider* other : scratch_) {
            if (!ReportsContact(*trigger, *other)) continue;
            const std::uint64_t own = KeyOf(*trigger), theirs = KeyOf(*other);
            // Two triggers touching each other make one pair.
            contacts_.push_back({std::min(own, theirs), std::max(own, theirs), trigger, other});
        }
    }
    std::sort(contacts_.begin(), contacts_.end());
    contacts_.erase(std::unique(contacts_.begin(), contacts_.end(),
                                [](const ContactPair& x, const ContactPair& y) { return x.SameAs(y); }),
                    contacts_.end());
}

void PhysicsWorld::DeliverTriggerContacts() {
    const auto contains = [](const std::vector<ContactPair>& pairs, const ContactPair& pair) {
        auto found = std::lower_bound(pairs.begin(), pairs.end(), pair);
        return found != pairs.end() && found->SameAs(pair);
    };
    // Copied first: handlers may switch colliders off, which edits the lists.
    events_.clear();
    for (const ContactPair& pair : contacts_) {
        events_.push_back({pair, contains(previousContacts_, pair) ? &Component::OnTriggerStay : &Component::OnTriggerEnter});
    }
    for (const ContactPair& pair : previousContacts_) {
        if (!contains(contacts_, pair)) events_.push_back({pair, &Component::OnTriggerExit});
    }
    for (const ContactEvent& event : events_) {
        Notify(event.pair.a, event.pair.b, event.hook);
        Notify(event.pair.b, event.pair.a, event.hook);
    }
}

}  // namespace eng
