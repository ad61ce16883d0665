/*
 * Keeps Bullet collision bodies in step with the colliders' transforms and settings, and turns
 * overlaps with triggers into enter, stay and exit calls. Changes are only queued when they
 * happen; Sync applies them later, before a query or at the physics step, and puts each collider
 * whose body it touched on bodyChanged_. That list drives the contact pass, which searches again
 * around those colliders and keeps the other pairs. Delivery then compares the new sorted contact
 * list with the previous one. The marked flags on a collider mirror its places in the queues, so
 * flags and lists must change together.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StableSort.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldBullet.h"

namespace eng {
namespace {

// A mirrored transform has negative scale, but the shape is sized by magnitude: -2 gives the same
// shape as 2, so flipping a sign causes no rebuild.
Vector3 Absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Contacts go out in the order the colliders were made: not by their slots, which depend on what was destroyed
// before, so that a battle's contacts come in the same order however the frames before it went.
std::uint64_t KeyOf(const Object& object) { return object.Serial(); }

// The colliders in the broadphase whose bounds overlap a box.
class BoundsOverlaps : public btBroadphaseAabbCallback {
public:
    explicit BoundsOverlaps(std::vector<Collider*>& found) : found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }

private:
    std::vector<Collider*>& found_;
};

// The triggers whose bounds overlap a box, from the tree of triggers.
class TriggerOverlaps : public btDbvt::ICollide {
public:
    explicit TriggerOverlaps(std::vector<Collider*>& found) : found_(found) {}
    void Process(const btDbvtNode* leaf) override { found_.push_back(static_cast<Collider*>(leaf->data)); }

private:
    std::vector<Collider*>& found_;
};

// Reads the bounds stored in the broadphase, so the body must be in the world, and its bounds
// updated there first.
btDbvtVolume BoundsOf(const btCollisionObject& body) {
    const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
    return btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
}

// Neither of two static colliders moves into the other, and colliders of one object are parts of
// the same thing, so such pairs are dropped before the costly narrow phase.
bool ReportsContact(const Collider& trigger, const Collider& other) {
    if (trigger.IsStatic() && other.IsStatic()) return false;
    return &trigger.Owner() != &other.Owner();
}

using TriggerHook = void (Component::*)(Collider&);

// Tells the enabled components of self's object about other.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, TriggerHook hook) {
    // Both handles are tested at delivery, since an earlier handler may have destroyed either
    // collider after the event was queued.
    if (!self || !other) return;
    SceneObject& object = self->Owner();
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        // The other collider is tested again for each component, because the handler just called
        // may have destroyed it.
        if (!component->Enabled() || component->IsDestroying() || !other) continue;
        (component->*hook)(*other);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {}

// Colliders own their bodies and may outlive the world, so the bodies leave Bullet while it still
// exists and the back pointers are cleared.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_) {
        RemoveBody(*collider);
        collider->GetTransform().RemoveFollower(*collider);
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
    // A collider that left and joins again keeps its old body; the user pointer is how overlap
    // callbacks get from a body back to its collider.
    if (!collider.body_) {
        collider.body_ = std::make_unique<btCollisionObject>();
        collider.body_->setUserPointer(&collider);
    }
    collider.world_ = this;
    collider.worldIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    collider.GetTransform().AddFollower(collider);
    // Forces Sync past its early return even if the transform is unchanged since the last
    // membership; the rebuild it triggers is what puts the body into Bullet.
    collider.settingsDirty_ = true;
    Sync(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    RemoveBody(collider);
    collider.GetTransform().RemoveFollower(collider);
    // Constant-time removal: the last collider fills the gap and takes over its index. Removing
    // index 1 of 4 moves the collider at 3 to 1. If the collider is itself the last, it is written
    // onto itself and popped.
    Collider* last = colliders_.back();
    colliders_[collider.worldIndex_] = last;
    last->worldIndex_ = collider.worldIndex_;
    colliders_.pop_back();
    if (collider.markedChanged_) std::erase(changed_, &collider);
    if (collider.markedMoved_) {
        // Either list: the collider may have been made static or not since it moved.
        std::erase(moved_, &collider);
        std::erase(movedStatic_, &collider);
    }
    if (collider.markedBodyChanged_) std::erase(bodyChanged_, &collider);
    collider.markedChanged_ = false;
    collider.markedMoved_ = false;
    collider.markedBodyChanged_ = false;
    collider.world_ = nullptr;
    // Pairs leave both lists, so the next pass neither dereferences a collider that is gone nor
    // reports an exit for it. Erasing keeps the remaining pairs in order, which the binary search
    // in DeliverTriggerContacts needs.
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

void PhysicsWorld::MarkMoved(Collider& collider) {
    if (collider.markedMoved_) return;
    collider.markedMoved_ = true;
    // Static colliders follow their transforms at the physics steps only.
    (collider.IsStatic() ? movedStatic_ : moved_).push_back(&collider);
}

// ----- the Bullet body -----

void PhysicsWorld::AddBody(Collider& collider) {
    // Counts rebuilds of existing bodies too, since each one inserts a new leaf into the trees.
    ++insertionsSinceRebalance_;
    btCollisionObject& body = *collider.body_;
    // Queries select by the layer bit; every collider may touch every other.
    bullet_->world.addCollisionObject(&body, static_cast<int>(1u << collider.Layer()), -1);
    // Must follow the insertion above, which gives the body the broadphase handle that BoundsOf
    // reads.
    if (collider.IsTrigger()) collider.triggerLeaf_ = bullet_->triggers.insert(BoundsOf(body), &collider);
}

void PhysicsWorld::RemoveBody(Collider& collider) {
    btCollisionObject& body = *collider.body_;
    // The broadphase handle doubles as the "is in Bullet" mark: a collider without a shape was
    // never inserted, and Bullet clears the handle on removal.
    if (!body.getBroadphaseHandle()) return;
    if (collider.triggerLeaf_) bullet_->triggers.remove(collider.triggerLeaf_);
    collider.triggerLeaf_ = nullptr;
    bullet_->world.removeCollisionObject(&body);
}

void PhysicsWorld::UpdateTriggerBounds(Collider& collider) {
    if (!collider.triggerLeaf_) return;
    btDbvtVolume bounds = BoundsOf(*collider.body_);
    bullet_->triggers.update(collider.triggerLeaf_, bounds);
}

// ----- transforms -----

void PhysicsWorld::Sync(Collider& collider) {
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.Version();
    const int layer = collider.Layer();
    // Transform version, layer and settings together decide whether the body is stale, so a
    // collider queued in several lists is synced once and costs only this test afterwards.
    if (!collider.settingsDirty_ && version == collider.syncedVersion_ && layer == collider.syncedLayer_) return;
    // Marked before the body changes, so that the next contact pass drops this collider's old
    // pairs and searches for them again.
    if (!collider.markedBodyChanged_) {
        collider.markedBodyChanged_ = true;
        bodyChanged_.push_back(&collider);
    }

    const Vector3 scale = Absolute(transform.LossyScale());
    btCollisionObject& body = *collider.body_;
    body.setWorldTransform(ToBt(transform.Rotation(), transform.TransformPoint(collider.Center())));
    // Shape, flags and layer bit are fixed when the body is inserted, so a change in them needs a
    // rebuild; a plain move only refreshes the bounds. The synced values are stored last because
    // this test compares against the old ones.
    if (collider.settingsDirty_ || !(scale == collider.shapeScale_) || layer != collider.syncedLayer_) {
        RebuildBody(collider, scale);
    } else if (body.getBroadphaseHandle()) {
        // The broadphase bounds come first: the trigger leaf copies them.
        bullet_->world.updateSingleAabb(&body);
        UpdateTriggerBounds(collider);
    }
    collider.syncedVersion_ = version;
    collider.syncedLayer_ = layer;
}

void PhysicsWorld::RebuildBody(Collider& collider, const Vector3& scale) {
    // The body leaves Bullet before its shape is replaced, because Bullet holds only a plain
    // pointer to the shape the collider owns.
    RemoveBody(collider);
    // A change of layer alone keeps the shape and only reinserts the body under its new bit.
    if (collider.settingsDirty_ || !(scale == collider.shapeScale_)) {
        collider.shape_ = collider.BuildShape(scale);
        collider.shapeScale_ = scale;
    }
    collider.settingsDirty_ = false;
    // Without a shape the collider stays a member of the world but has no body in Bullet, so
    // queries and contact searches pass it by.
    if (!collider.shape_) return;
    btCollisionObject& body = *collider.body_;
    body.setCollisionShape(collider.shape_.get());
    // Clears both bits first, so a collider that stopped being a trigger or static loses its old
    // flag while other flags survive.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (collider.IsStatic()) flags |= btCollisionObject::CF_STATIC_OBJECT;
    body.setCollisionFlags(flags);
    AddBody(collider);
}

void PhysicsWorld::PrepareQuery() {
    // The size is read again on each turn, so a collider marked during the walk is synced too.
    // Sync reads the transform as well, so a changed collider also takes up a pending move, even
    // with automatic sync off.
    for (std::size_t i = 0; i < changed_.size(); ++i) {
        changed_[i]->markedChanged_ = false;
        Sync(*changed_[i]);
    }
    changed_.clear();
    if (!autoSync_) return;
    // A collider made static after it moved waits for the physics step, as static colliders do.
    for (Collider* collider : moved_) {
        // Cleared first, or MarkMoved would return at once and the collider would be lost when
        // moved_ is emptied.
        collider->markedMoved_ = false;
        if (collider->IsStatic()) {
            MarkMoved(*collider);
        } else {
            Sync(*collider);
        }
    }
    moved_.clear();
}

void PhysicsWorld::SyncTransforms() {
    // A collider may stand in more than one list; clearing both flags early is harmless, as all
    // three lists are emptied here and a second Sync returns at once.
    for (std::vector<Collider*>* list : {&changed_, &moved_, &movedStatic_}) {
        for (Collider* collider : *list) {
            collider->markedChanged_ = false;
            collider->markedMoved_ = false;
            Sync(*collider);
        }
        list->clear();
    }
}

// ----- trigger contacts -----

void PhysicsWorld::OnPhysicsStep() {
    // Syncing comes first because it fills bodyChanged_ and refreshes the bounds the contact
    // search reads; handlers run last, when the lists are complete.
    SyncTransforms();
    RebalanceTreesIfWorn();
    UpdateTriggerContacts();
    DeliverTriggerContacts();
}

void PhysicsWorld::RebalanceTreesIfWorn() {
    const auto leaves = static_cast<std::size_t>(bullet_->broadphase.m_sets[0].m_leaves);
    // With 100 leaves, 49 insertions leave the trees alone and 50 trigger a rebuild.
    if (leaves < kRebalanceAtLeast || insertionsSinceRebalance_ * 2 < leaves) return;
    // Small groups are paired bottom-up, which costs the cube of their size: Bullet's default of 128 would
    // make a rebuild a hitch of many milliseconds.
    for (btDbvt& tree : bullet_->broadphase.m_sets) tree.optimizeTopDown(kBottomUpBelow);
    bullet_->triggers.optimizeTopDown(kBottomUpBelow);
    insertionsSinceRebalance_ = 0;
}

void PhysicsWorld::UpdateTriggerContacts() {
    std::swap(contacts_, previousContacts_);
    contacts_.clear();
    // A pair survives untouched only if neither body changed. The flags must still be set here, so
    // they are cleared only after the search.
    for (const ContactPair& pair : previousContacts_) {
        if (!pair.a->markedBodyChanged_ && !pair.b->markedBodyChanged_) contacts_.push_back(pair);
    }
    const std::size_t kept = contacts_.size();
    for (Collider* changed : bodyChanged_) FindContactsOf(*changed);
    for (Collider* changed : bodyChanged_) changed->markedBodyChanged_ = false;
    bodyChanged_.clear();
    // The kept contacts are in order already; new ones are merged in, and a contact found from both sides,
    // or by both triggers of a pair, is one contact.
    if (contacts_.size() > kept) {
        StableSort(contacts_, sortScratch_, std::less<ContactPair>());
        std::size_t distinct = 0;
        for (std::size_t i = 0; i < contacts_.size(); ++i) {
            if (distinct > 0 && contacts_[distinct - 1].SameAs(contacts_[i])) {
                // Duplicates are neighbours after the sort; joining their bits remembers that both
                // sides are triggers, for instance 1 and 2 become 3.
                contacts_[distinct - 1].heard |= contacts_[i].heard;
            } else {
                contacts_[distinct++] = contacts_[i];
            }
        }
        contacts_.resize(distinct);
    }
    for (ContactPair& pair : contacts_) OrientContact(pair);
}

void PhysicsWorld::FindContactsOf(Collider& changed) {
    const btCollisionObject& body = *changed.body_;
    if (!body.getBroadphaseHandle()) return;
    // A changed trigger may touch any collider, so it searches the whole broadphase; the search
    // below asks which triggers the changed collider touches, itself a trigger or not.
    if (changed.IsTrigger()) {
        overlapping_.clear();
        BoundsOverlaps colliders(overlapping_);
        const btBroadphaseProxy& proxy = *body.getBroadphaseHandle();
        bullet_->broadphase.aabbTest(proxy.m_aabbMin, proxy.m_aabbMax, colliders);
        for (Collider* other : overlapping_) AddContactIfTouching(changed, *other);
    }
    overlapping_.clear();
    TriggerOverlaps triggers(overlapping_);
    bullet_->triggers.collideTV(bullet_->triggers.m_root, BoundsOf(body), triggers);
    for (Collider* trigger : overlapping_) AddContactIfTouching(*trigger, changed);
}

void PhysicsWorld::AddContactIfTouching(Collider& trigger, Collider& other) {
    if (&trigger == &other || !ReportsContact(trigger, other)) return;
    if (!Touch(bullet_->world, *trigger.body_, *other.body_)) return;
    // The smaller serial is always the first key, whoever found the contact. If trigger 9 finds
    // collider 5, the keys are 5 and 9 and heard is 2, as the second key's side is the trigger.
    const std::uint64_t own = KeyOf(trigger), theirs = KeyOf(other);
    // Two triggers touching each other make one pair.
    const std::uint8_t heard = own < theirs ? 1 : 2;
    contacts_.push_back({std::min(own, theirs), std::max(own, theirs), &trigger, &other, heard});
}

void PhysicsWorld::OrientContact(ContactPair& pair) const {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    // The bits of heard follow the keys, not a and b, so they stay valid after a swap and kept
    // pairs can pass through here every step. With keys 5 and 9, heard 3 and a holding 9, both
    // heard, so 5 moves to the front.
    const bool aIsFirst = KeyOf(*a) == pair.firstKey;
    const bool aHeard = (pair.heard & (aIsFirst ? 1 : 2)) != 0;
    const bool bHeard = (pair.heard & (aIsFirst ? 2 : 1)) != 0;
    // Both heard: the one made first goes first (the world's list order changes as colliders leave it).
    if (!aHeard || (bHeard && b->Serial() < a->Serial())) std::swap(pair.a, pair.b);
}

void PhysicsWorld::DeliverTriggerContacts() {
    const auto contains = [](const std::vector<ContactPair>& pairs, const ContactPair& pair) {
        // Relies on both lists being sorted by key and free of duplicates.
        auto found = std::lower_bound(pairs.begin(), pairs.end(), pair);
        return found != pairs.end() && found->SameAs(pair);
    };
    // Copied first: handlers may switch colliders off, which edits the lists.
    events_.clear();
    for (const ContactPair& pair : contacts_) {
        // A pair in both lists stays, one only in the new list enters, and one only in the
        // previous list exits; exits are queued after the others.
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
