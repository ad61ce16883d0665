/*
 * Pins down what the physics queries report: casts, all-hit casts, overlaps and checks, run
 * against boxes, spheres, capsules and meshes at known places. Expected distances follow one rule,
 * the gap from the origin to the surface less the extent of the moving shape. Later tests cover
 * which colliders a query sees after they are disabled, moved, reparented or destroyed. There the
 * order of change, query and step is the point: most changes must show in the next query, some
 * only after a physics step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/physics/PhysicsHit.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace thimbra::test {
namespace {

using eng::Collider;
using eng::PhysicsHit;
using eng::Quaternion;
using eng::Vector3;

constexpr float kTolerance = 2e-3f;

// Each target's near surface lies in the plane z = 5, facing the origin.
enum class Target { Box, Sphere, Capsule, Mesh };
// Each query moves 20 from `origin` along `direction` (the origin along +z unless said otherwise); `reach` is
// how far its shape extends ahead of its origin.
struct QueryCase {
    std::string name;
    float reach;
    std::function<bool(eng::PhysicsWorld&, int mask, PhysicsHit*)> cast;
};

// The lambdas capture by value because they are returned and run after the parameters are gone.
// Each `reach` is the shape's extent along z, the same forwards and backwards, so directions other
// than +z and -z would need other values.
std::vector<QueryCase> QueryCases(Vector3 origin = Vector3::Zero(), Vector3 direction = Vector3::Forward()) {
    const Vector3 up{0, 0.5f, 0};
    return {
        {"ray", 0,
         [=](eng::PhysicsWorld& w, int mask, PhysicsHit* hit) { return w.Raycast(origin, direction, 20, mask, hit); }},
        {"sphere", 0.5f,
         [=](eng::PhysicsWorld& w, int mask, PhysicsHit* hit) {
             return w.SphereCast(origin, 0.5f, direction, 20, mask, hit);
         }},
        {"capsule", 0.25f,
         [=](eng::PhysicsWorld& w, int mask, PhysicsHit* hit) {
             // The segment between the two ends is upright, so only the radius of 0.25 reaches
             // ahead along z.
             return w.CapsuleCast(origin + up, origin - up, 0.25f, direction, 20, mask, hit);
         }},
        {"box", 0.3f,
         [=](eng::PhysicsWorld& w, int mask, PhysicsHit* hit) {
             return w.BoxCast(origin, {0.2f, 0.2f, 0.3f}, Quaternion::Identity(), direction, 20, mask, hit);
         }},
    };
}

class PhysicsQueryTest : public PhysicsTestWorld {
protected:
    // Solid targets of half depth 1 are centred at z = 6, while the flat quad sits at z = 5
    // itself.
    Collider& AddTarget(Target target, int layer) {
        switch (target) {
            case Target::Box: return AddBox("box", {0, 0, 6}, {2, 2, 2}, layer);
            case Target::Sphere: return AddSphere("sphere", {0, 0, 6}, 1, layer);
            case Target::Capsule: return AddCapsule("capsule", {0, 0, 6}, 1, 4, layer);
            case Target::Mesh: return AddQuad("mesh", {0, 0, 5}, 2, layer);
        }
        // Each enumerator returns above; this line only gives the function a value on the
        // remaining path.
        return AddBox("unreachable", {}, {});
    }
};

TEST_F(PhysicsQueryTest, EveryQueryMeetsEveryShapeAtItsSurface) {
    for (Target target : {Target::Box, Target::Sphere, Target::Capsule, Target::Mesh}) {
        Collider& collider = AddTarget(target, 10);
        for (const QueryCase& query : QueryCases()) {
            SCOPED_TRACE(query.name + " against target " + std::to_string(static_cast<int>(target)));
            PhysicsHit hit;
            ASSERT_TRUE(query.cast(Physics(), 1 << 10, &hit));
            // For example, the sphere of radius 0.5 travels 4.5 and the box with half depth 0.3
            // travels 4.7 before touching z = 5. The hit point stays on the surface in either
            // case.
            EXPECT_NEAR(hit.distance, 5 - query.reach, kTolerance);
            EXPECT_NEAR(hit.point.z, 5, kTolerance);
            EXPECT_TRUE(eng::ApproxEqual(hit.normal, Vector3::Back(), kTolerance));
            EXPECT_EQ(hit.collider.Get(), &collider);
            EXPECT_EQ(hit.Object(), &collider.Owner());
            EXPECT_EQ(hit.Layer(), 10);
            EXPECT_TRUE(query.cast(Physics(), 1 << 10, nullptr)) << "any-hit form";
            EXPECT_FALSE(query.cast(Physics(), ~(1 << 10), &hit)) << "mask without the target's layer";
        }
        // The targets share one place, so the finished one must be switched off or it would
        // compete with the next.
        collider.SetEnabled(false);
    }
}

TEST_F(PhysicsQueryTest, OfTwoCollidersOnTheWayOnlyTheNearestIsReported) {
    // Faces at z = 5 and 7 for the first box, 11 and 13 for the second.
    auto& first = AddBox("first", {0, 0, 6}, {2, 2, 2});
    auto& second = AddBox("second", {0, 0, 12}, {2, 2, 2});
    struct Way {
        const char* name;
        Vector3 origin, direction;
        float faceDistance;
        Collider* nearest;
    };
    // From z = 20 going back, the second box shows its far face at z = 13, hence 7. Running both
    // ways rules out an answer that merely follows the order in which the boxes were added.
    for (const Way& way : {Way{"along +z from the origin", {}, Vector3::Forward(), 5, &first},
                           Way{"along -z from z = 20", {0, 0, 20}, Vector3::Back(), 7, &second}}) {
        for (const QueryCase& query : QueryCases(way.origin, way.direction)) {
            SCOPED_TRACE(query.name + " " + way.name);
            PhysicsHit hit;
            ASSERT_TRUE(query.cast(Physics(), -1, &hit));
            EXPECT_NEAR(hit.distance, way.faceDistance - query.reach, kTolerance);
            EXPECT_EQ(hit.collider.Get(), way.nearest);
        }
    }
}

TEST_F(PhysicsQueryTest, DisabledAndInactiveCollidersAreNotSeen) {
    auto& box = AddBox("box", {0, 0, 6}, {2, 2, 2});
    box.SetEnabled(false);
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    box.Owner().SetActive(false);
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    // The inactive collider is gone from the world's count, not just skipped by queries.
    EXPECT_EQ(Physics().ColliderCount(), 0u);
}

TEST_F(PhysicsQueryTest, SweepsStartingJustOutsideHitAndStartingInsideAreIgnoredByNearestHit) {
    AddBox("wall", {0, 0, 6}, {2, 2, 2});
    PhysicsHit hit;
    // The sphere's front is at 4.49 + 0.5 = 4.99, which leaves a gap of 0.01 to the face at z = 5.
    ASSERT_TRUE(Physics().SphereCast({0, 0, 4.49f}, 0.5f, Vector3::Forward(), 1, -1, &hit));
    EXPECT_NEAR(hit.distance, 0.01f, kTolerance);
    // Resting on the wall's face, or inside it: the wall does not stop the shape from leaving.
    EXPECT_FALSE(Physics().SphereCast({0, 0, 4.5f}, 0.5f, Vector3::Forward(), 1, -1, &hit));
    // Three units back from z = 6 would cross the face at z = 5, so a hit would be reported if the
    // shape's own wall counted.
    EXPECT_FALSE(Physics().SphereCast({0, 0, 6}, 0.5f, Vector3::Back(), 3, -1, &hit));
    EXPECT_FALSE(Physics().Raycast({0, 0, 6}, Vector3::Back(), 3, -1, &hit));
    EXPECT_FALSE(Physics().CapsuleCast({0, 0.5f, 6}, {0, -0.5f, 6}, 0.3f, Vector3::Back(), 3, -1, &hit));
}

TEST_F(PhysicsQueryTest, ASphereSweepSeesPastEveryShapeItStartsInAndHitsWhatItOnlyGrazesAtTheStart) {
    AddBox("back wall", {0, 0, 10}, {20, 20, 1});  // its face at z = 9.5
    AddSphere("ball", {0, 0, 0}, 1);
    auto& crate = AddBox("crate", {4, 0, 0}, {2, 2, 2});
    // Turned by 45 degrees, the crate points an edge towards -z at half its diagonal, √2, instead
    // of a face at 1.
    crate.GetTransform().SetEulerAngles({0, 45, 0});
    auto& pillar = AddCapsule("pillar", {-4, 0, 0}, 0.5f, 3);
    pillar.GetTransform().SetEulerAngles({0, 0, 90});  // lying along x, still a capsule of radius 0.5
    struct Case {
        const char* what;
        Vector3 origin;
        float expected;  // distance to the first hit along +z
    };
    const float corner = std::sqrt(2.0f);  // the turned crate's corner towards -z, from its centre
    // The shapes lie apart in x, so each sweep can meet just its own shape and the wall behind.
    // With radius 0.5 the wall stops a sphere at z = 9, giving 9 less the starting z: from -1.2
    // that is 10.2. The two grazing cases start 0.1 short of contact, as with the ball: 1.6 - 1 -
    // 0.5 = 0.1.
    const Case cases[] = {
        {"deep in the ball", {0, 0, 0}, 9.0f},
        {"overlapping the ball's rim", {0, 0, -1.2f}, 10.2f},
        {"deep in the crate", {4, 0, 0}, 9.0f},
        {"overlapping the crate's corner", {4, 0, -corner - 0.3f}, 9.5f + corner + 0.3f - 0.5f},
        {"in the pillar's side", {-5, 0, -0.7f}, 9.7f},
        {"in the pillar's end", {-6.1f, 0, 0}, 9.0f},
        {"grazing the ball", {0, 0, -1.6f}, 0.1f},
        {"below the crate's corner", {4, 0, -corner - 0.6f}, 0.1f},
    };
    for (const Case& c : cases) {
        PhysicsHit hit;
        ASSERT_TRUE(Physics().SphereCast(c.origin, 0.5f, Vector3::Forward(), 20, -1, &hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.expected, 0.02f) << c.what;
    }
}

TEST_F(PhysicsQueryTest, AllHitsListEachColliderOnceAndStartOverlapsAtDistanceZero) {
    auto& inside = AddSphere("inside", {0, 0, 0}, 1);
    auto& nearWall = AddBox("near", {0, 0, 4}, {4, 4, 1});
    auto& mesh = AddQuad("mesh", {0, 0, 8}, 3);  // two triangles, one entry
    // Its nearest side is at x = 4.5, well outside the 0.5 that the sweep covers, so it must not
    // be counted.
    AddBox("beside", {5, 0, 4}, {1, 1, 1});

    std::array<PhysicsHit, 8> hits;
    const int count = Physics().SphereCastAll({}, 0.5f, Vector3::Forward(), 10, hits, -1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(hits[0].collider.Get(), &inside);
    // A collider overlapped at the start has no surface point to report. It gets distance 0, a
    // zero point and a normal opposite to the sweep, which callers can use to tell it apart.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, Vector3::Zero());
    EXPECT_EQ(hits[0].normal, Vector3::Back());
    // The two remaining hits may come in either order, so they are searched for instead of being
    // compared by index.
    std::array<const Collider*, 2> rest{hits[1].collider.Get(), hits[2].collider.Get()};
    EXPECT_NE(std::find(rest.begin(), rest.end(), &nearWall), rest.end());
    EXPECT_NE(std::find(rest.begin(), rest.end(), &mesh), rest.end());
    for (int i = 1; i < count; ++i) {
        // The near wall's face is at z = 3.5 and the mesh at z = 8; less the radius of 0.5 that
        // makes 3 and 7.5.
        EXPECT_NEAR(hits[i].distance, hits[i].collider.Get() == &mesh ? 7.5f : 3.0f, kTolerance);
    }

    std::array<PhysicsHit, 2> small;
    EXPECT_EQ(Physics().SphereCastAll({}, 0.5f, Vector3::Forward(), 10, small, -1), 2) << "at most the buffer's size";
    EXPECT_EQ(Physics().CapsuleCastAll({0, 0.5f, 0}, {0, -0.5f, 0}, 0.5f, Vector3::Forward(), 10, hits, -1), 3);
    EXPECT_EQ(Physics().BoxCastAll({}, {0.5f, 0.5f, 0.5f}, Quaternion::Identity(), Vector3::Forward(), 10, hits, -1), 3);
}

// Bullet reports colliders in no particular order; a buffer too small for all of them keeps the nearest.
TEST_F(PhysicsQueryTest, AFullBufferKeepsTheNearestHits) {
    // Added out of order on purpose: the sweeps would travel 11, 2, 8 and 5, so keeping the first
    // two found could not pass.
    for (const float z : {12.0f, 3.0f, 9.0f, 6.0f}) AddBox("wall", {0, 0, z}, {4, 4, 1});
    std::array<PhysicsHit, 2> two;
    ASSERT_EQ(Physics().SphereCastAll({}, 0.5f, Vector3::Forward(), 20, two, -1), 2);
    // Sorted before comparing, because which hits are kept matters here and not their order in the
    // buffer.
    std::array<float, 2> distances{two[0].distance, two[1].distance};
    std::sort(distances.begin(), distances.end());
    EXPECT_NEAR(distances[0], 2.0f, kTolerance);  // the faces at z = 2.5 and 5.5, less the radius
    EXPECT_NEAR(distances[1], 5.0f, kTolerance);
    std::array<PhysicsHit, 1> one;
    ASSERT_EQ(Physics().CapsuleCastAll({0, 0.5f, 0}, {0, -0.5f, 0}, 0.5f, Vector3::Forward(), 20, one, -1), 1);
    EXPECT_NEAR(one[0].distance, 2.0f, kTolerance);
}

TEST_F(PhysicsQueryTest, OrientedBoxSweepFollowsItsRotation) {
    // The post covers x = 1 to 2. Unturned, the box is 0.1 wide to each side and misses it; turned
    // by 90 degrees it reaches x = 1.5 and meets it.
    AddBox("post", {1.5f, 0, 5}, {1, 1, 1});
    // A long thin box across the path reaches the post only when turned across it.
    EXPECT_FALSE(Physics().BoxCast({}, {0.1f, 0.1f, 1.5f}, Quaternion::Identity(), Vector3::Forward(), 10, -1));
    EXPECT_TRUE(Physics().BoxCast({}, {0.1f, 0.1f, 1.5f}, Quaternion::FromEuler(0, 90, 0), Vector3::Forward(), 10, -1));
}

TEST_F(PhysicsQueryTest, OverlapsReportEveryColliderTheyTouch) {
    auto& a = AddBox("a", {1, 0, 0}, {1, 1, 1});
    auto& b = AddSphere("b", {-1, 0, 0}, 0.6f, 3);
    AddCapsule("far", {0, 0, 5}, 0.5f, 2);

    std::array<Collider*, 4> found{};
    // The sphere reaches x = 0.6, past the box's side at 0.5. Its centre is 1 from the ball's,
    // less than the two radii of 0.6 together.
    ASSERT_EQ(Physics().OverlapSphere({}, 0.6f, found, -1), 2);
    EXPECT_TRUE((found[0] == &a && found[1] == &b) || (found[0] == &b && found[1] == &a));
    EXPECT_EQ(Physics().OverlapSphere({}, 0.6f, found, 1 << 3), 1);
    // The buffer is filled from the start on each call, so the single match replaces what the
    // earlier call left in the first entry.
    EXPECT_EQ(found[0], &b);
    EXPECT_TRUE(Physics().CheckSphere({}, 0.6f, -1));
    EXPECT_FALSE(Physics().CheckSphere({0, 5, 0}, 0.6f, -1));
    // The end at z = 4.45 plus the radius of 0.1 reaches 4.55, just past the far capsule's surface
    // at 4.5.
    EXPECT_TRUE(Physics().CheckCapsule({0, 0, 3}, {0, 0, 4.45f}, 0.1f, -1)) << "a lying capsule reaching the far one";
    EXPECT_EQ(Physics().OverlapCapsule({0, -3, 0}, {0, 3, 0}, 0.6f, found, -1), 2);
    EXPECT_FALSE(Physics().CheckCapsule({0, -3, 0}, {0, 3, 0}, 0.6f, 1 << 5));
}

TEST_F(PhysicsQueryTest, TriggersAreSeenUnlessTheFilterSkipsThem) {
    auto& zone = AddBox("zone", {0, 0, 6}, {2, 2, 2});
    zone.SetTrigger(true);
    EXPECT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1));
    eng::QueryFilter solidOnly(-1);
    // The mask still admits every layer, so the change in result is due to this switch alone.
    solidOnly.includeTriggers = false;
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Forward(), 20, solidOnly));
    EXPECT_FALSE(Physics().CheckSphere({0, 0, 6}, 0.5f, solidOnly));
}

TEST_F(PhysicsQueryTest, MovedTransformsReachTheWorldAtOnceUnlessSyncIsOff) {
    auto& box = AddBox("box", {0, 0, 6}, {2, 2, 2});
    PhysicsHit hit;
    box.GetTransform().SetPosition({0, 0, 11});
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 10, kTolerance);

    // With syncing off, a query answers from the last state the world took over; the physics step
    // is what brings it up to date.
    Physics().SetAutoSyncTransforms(false);
    box.GetTransform().SetPosition({0, 0, 6});
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 10, kTolerance) << "still where it was";
    StepFrames(1, 0.02f);  // one physics step
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 5, kTolerance);
}

TEST_F(PhysicsQueryTest, CollidersFollowRotationScaleCentreAndLayerChanges) {
    auto& box = AddBox("box", {0, 0, 6}, {2, 2, 2});
    // The scale turns the half depth of 1 into 3, so the box spans z = 3 to 9.
    box.GetTransform().SetLocalScale({1, 1, 3});
    PhysicsHit hit;
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 3, kTolerance);
    // The centre offset is in the object's space: scaled and turned with it.
    box.SetCenter({0, 0, 1});
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 6, kTolerance);
    // The offset now points along x and puts the centre at (3, 0, 6), so the ray has to start at x
    // = 3. The long side also lies along x, which brings the face back to z = 5.
    box.GetTransform().SetEulerAngles({0, 90, 0});
    ASSERT_TRUE(Physics().Raycast({3, 0, 0}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 5, kTolerance);
    box.Owner().SetLayer(7);
    EXPECT_TRUE(Physics().Raycast({3, 0, 0}, Vector3::Forward(), 20, 1 << 7));
    // Mask 1 is layer 0, where the box was until SetLayer.
    EXPECT_FALSE(Physics().Raycast({3, 0, 0}, Vector3::Forward(), 20, 1));
}

TEST_F(PhysicsQueryTest, AColliderFollowsEveryAncestorMovedAMomentBeforeAlsoAfterReparenting) {
    eng::SceneObject& carrier = Spawn("carrier");
    eng::SceneObject& other = Spawn("other");
    auto& box = AddBox("box", {0, 0, 6}, {2, 2, 2});
    box.GetTransform().SetParent(&carrier.GetTransform());
    PhysicsHit hit;
    // This query makes the world current first, so the next one can be right only if the carrier's
    // later move is noticed.
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    carrier.GetTransform().SetPosition({0, 0, 4});
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    // The box keeps its offset of 6 from the carrier: 4 + 6 - 1 = 9.
    EXPECT_NEAR(hit.distance, 9, kTolerance);

    box.GetTransform().SetParent(&other.GetTransform(), false);  // keeps its local position (0, 0, 6)
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 5, kTolerance);
    // Both parents move, in opposite directions, so following the old one would show in the
    // distance. With the new one alone it is 2 + 6 - 1 = 7.
    carrier.GetTransform().SetPosition({0, 0, -4});
    other.GetTransform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 7, kTolerance) << "moves with its new parent only";
}

TEST_F(PhysicsQueryTest, AColliderMadeStaticAfterItMovedCanBeDestroyedBeforeTheNextQuery) {
    auto& box = AddBox("box", {0, 0, 6}, {2, 2, 2});
    AddBox("wall", {0, 0, 12}, {2, 2, 2});
    box.GetTransform().SetPosition({0, 0, 8});
    box.SetStatic(true);
    // No query or physics step has run since the move, so the change may still be waiting for a
    // collider that is about to go. The ray must then reach the wall's face at z = 11.
    eng::Destroy(box.Owner());
    StepFrames(1, 0.001f);  // no physics step: only the destruction
    PhysicsHit hit;
    ASSERT_TRUE(Physics().Raycast({}, Vector3::Forward(), 20, -1, &hit));
    EXPECT_NEAR(hit.distance, 11, kTolerance);
}

TEST_F(PhysicsQueryTest, StaticCollidersCatchUpAtThePhysicsStep) {
    auto& floor = AddBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.SetStatic(true);
    EXPECT_TRUE(Physics().Raycast({0, 5, 0}, Vector3::Down(), 10, -1));
    // A moved static collider is checked only after the step, so the test promises nothing about
    // queries made before it.
    floor.GetTransform().SetPosition({0, -0.5f, 50});
    StepFrames(1, 0.02f);
    EXPECT_FALSE(Physics().Raycast({0, 5, 0}, Vector3::Down(), 10, -1));
}

TEST_F(PhysicsQueryTest, ZeroDirectionOrLengthSweepsNothing) {
    // The box lies ahead of every origin used here, so a query that replaced a zero direction with
    // a default forward one would hit it.
    AddBox("box", {0, 0, 0.5f}, {1, 1, 0.2f});
    EXPECT_FALSE(Physics().Raycast({}, Vector3::Zero(), 10, -1));
    EXPECT_FALSE(Physics().SphereCast({0, 0, -2}, 0.5f, Vector3::Forward(), 0, -1));
    std::array<PhysicsHit, 4> hits;
    EXPECT_EQ(Physics().SphereCastAll({0, 0, -2}, 0.5f, Vector3::Zero(), 5, hits, -1), 0);
}

}  // namespace
}  // namespace thimbra::test
