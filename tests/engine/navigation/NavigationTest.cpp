/*
 * Checks navigation from geometry to movement: static boxes are turned into a nav mesh, agents get
 * destinations, and frames are stepped until they settle. Order matters: boxes first, then Build,
 * then SetDestination, which is refused while no mesh exists. Results are read from paths asked of
 * the mesh directly, from the agent's path status, and from the transform or the agent's own
 * simulated position, which part ways once updatePosition is off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::NavPathStatus;
using eng::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

// Starts at the second corner, so an empty list or a single corner gives 0.
float PathLength(const std::vector<Vector3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += eng::Distance(corners[i - 1], corners[i]);
    return length;
}

// A 20 x 20 floor with walls; agents walk from the left half to the right half.
class NavigationTest : public World {
protected:
    eng::NavigationSystem& Navigation() { return eng::NavigationSystem::Of(GetEngine()); }

    void AddStaticBox(Vector3 centre, Vector3 size) {
        eng::SceneObject& object = Spawn("block");
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        box.SetStatic(true);
    }
    // Centred half its thickness down, so the top face is y = 0, the height at which the agents
    // are placed. It spans -10 to 10 in x and z.
    void AddFloor() { AddStaticBox({0, -0.5f, 0}, {20, 1, 20}); }
    // A failed assertion leaves only this helper; the calling test goes on with its next line.
    void Build() {
        std::string error;
        ASSERT_TRUE(Navigation().BuildNavMesh({}, error)) << error;
    }
    eng::NavAgent& AddAgent(Vector3 position) {
        eng::SceneObject& object = Spawn("walker");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<eng::NavAgent>();
    }
    // Steps until the agent stops moving (or a minute of game time passes).
    void WalkUntilStill(eng::NavAgent& agent, std::vector<Vector3>* trail = nullptr) {
        // 1800 frames of 1/30 s make the minute. Running out of frames returns normally, so the
        // caller's own checks must catch an agent that never settled.
        for (int frame = 0; frame < 1800; ++frame) {
            StepFrames(1, kFrame);
            if (trail) trail->push_back(agent.GetTransform().Position());
            // An agent that has not set off yet also has zero velocity, so the first three frames
            // cannot end the walk. The position is recorded before this check, so the trail
            // includes the last one.
            if (!agent.PathPending() && agent.Velocity() == Vector3::Zero() && frame > 2) return;
        }
    }
};

TEST_F(NavigationTest, AnAgentWalksAroundAWallAndStopsAtItsStoppingDistance) {
    AddFloor();
    AddStaticBox({0, 1, 0}, {1, 2, 12});  // spans z -6 to 6
    Build();
    std::vector<Vector3> corners;
    ASSERT_EQ(Navigation().CurrentNavMesh()->FindPath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Complete);
    EXPECT_GT(PathLength(corners), 2 * std::sqrt(25.0f + 6.5f * 6.5f) - 0.5f) << "around the wall's end";

    eng::NavAgent& agent = AddAgent({-5, 0, 0});
    agent.stoppingDistance = 1.5f;
    agent.autoBraking = false;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent.PathPending());
    std::vector<Vector3> trail;
    WalkUntilStill(agent, &trail);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    const Vector3 end = agent.GetTransform().Position();
    EXPECT_NEAR(eng::Distance(eng::Vector3{end.x, 0, end.z}, {5, 0, 0}), 1.5f, 0.1f);
    for (const Vector3& point : trail) {
        // Checked for each recorded frame, since the end position alone would not show a shortcut
        // through the wall.
        const bool insideWall = std::fabs(point.x) < 0.5f && std::fabs(point.z) < 6;
        ASSERT_FALSE(insideWall) << "walked through the wall at " << point.x << ", " << point.z;
    }
}

TEST_F(NavigationTest, AutomaticBrakingEndsAtTheDestinationWithoutOvershoot) {
    AddFloor();
    Build();
    eng::NavAgent& agent = AddAgent({-5, 0, 0});
    agent.speed = 4;
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    float farthest = -100;
    // Eight units at speed 4 take about two seconds, and ten are stepped. The largest x is kept on
    // the way because an agent that overshoots and comes back would still end at 3.
    for (int frame = 0; frame < 300; ++frame) {
        StepFrames(1, kFrame);
        farthest = std::fmax(farthest, agent.GetTransform().Position().x);
    }
    EXPECT_NEAR(agent.GetTransform().Position().x, 3, 0.05f);
    EXPECT_LT(farthest, 3.05f);
    EXPECT_NEAR(agent.RemainingDistance(), 0, 0.05f);
}

TEST_F(NavigationTest, HidingAnObstacleOpensThePathThroughTheDoor) {
    AddFloor();
    AddStaticBox({0, 1, -5.75f}, {1, 2, 8.5f});  // the wall with a door gap between z -1.5 and 1.5
    AddStaticBox({0, 1, 5.75f}, {1, 2, 8.5f});
    eng::SceneObject& door = Spawn("door");
    door.GetTransform().SetPosition({0, 1, 0});
    // The walls run to the floor's edges at z = -10 and 10, so the door is the only way across.
    // The obstacle reaches from z = -1.6 to 1.6, 0.1 into each wall, and leaves no gap.
    door.AddComponent<eng::NavObstacle>().SetSize({1.2f, 2, 3.2f});
    Build();

    std::vector<Vector3> corners;
    EXPECT_EQ(Navigation().CurrentNavMesh()->FindPath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Partial);
    eng::NavAgent& agent = AddAgent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    WalkUntilStill(agent);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    EXPECT_LT(agent.GetTransform().Position().x, -0.5f) << "stays on its side of the closed door";

    // No Build follows: switching the obstacle off or on has to change what the current mesh
    // answers.
    door.SetActive(false);
    EXPECT_EQ(Navigation().CurrentNavMesh()->FindPath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Complete);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    WalkUntilStill(agent);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(agent.GetTransform().Position().x, 5, 0.1f);

    // Showing the door again while an agent walks through it makes the agent re-path.
    ASSERT_TRUE(agent.SetDestination({-5, 0, 0}));
    // Two frames give the agent a path through the open door. SetDestination is not called again
    // after the door returns, so the Partial status must come from a path the agent asked for
    // itself.
    StepFrames(2, kFrame);
    door.SetActive(true);
    WalkUntilStill(agent);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    EXPECT_GT(agent.GetTransform().Position().x, 0.5f);
}

TEST_F(NavigationTest, WithoutUpdatePositionTheOwnerMovesTheObjectAndTellsTheAgent) {
    AddFloor();
    Build();
    eng::NavAgent& agent = AddAgent({-5, 0, 0});
    agent.updatePosition = false;
    // 1000 × 1/30 allows a gain of about 33 in one frame, far above speed 3. The first frame thus
    // runs at full speed and covers 3/30 = 0.1, from x = -5 to -4.9.
    agent.acceleration = 1000;
    agent.speed = 3;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    StepFrames(1, kFrame);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{-5, 0, 0})) << "the transform is not moved";
    EXPECT_NEAR(agent.NextPosition().x, -5 + 3 * kFrame, 1e-3f);
    // The owner was pushed elsewhere: the agent continues from there.
    agent.GetTransform().SetPosition({-4, 0, 1});
    // Both calls are needed: with updatePosition off, the transform and the agent's simulated
    // position are separate values.
    agent.SetNextPosition({-4, 0, 1});
    EXPECT_NEAR(agent.NextPosition().z, 1, 1e-3f);
    StepFrames(1, kFrame);
    EXPECT_GT(agent.NextPosition().x, -4);
    agent.SetStopped(true);
    const Vector3 held = agent.NextPosition();
    StepFrames(3, kFrame);
    EXPECT_EQ(agent.NextPosition(), held);
}

// A room switched on mid-walk builds a new mesh and frees the old one; an owner that moves its agent before the
// next navigation step must land on the new mesh, not read the freed one.
TEST_F(NavigationTest, MovingAnAgentRightAfterTheMeshWasReplacedUsesTheNewMesh) {
    AddFloor();
    Build();
    eng::NavAgent& agent = AddAgent({-5, 0, 0});
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    StepFrames(1, kFrame);
    // The second floor spans z = 20 to 40, apart from the first, so (-4, 0, 1) is walkable in the
    // old mesh and in the new one.
    AddStaticBox({0, -0.5f, 30}, {20, 1, 20});
    Build();
    // Must stay ahead of the next StepFrames, because a step in between would give the agent a
    // chance to adopt the new mesh first.
    agent.SetNextPosition({-4, 0, 1});
    EXPECT_NEAR(agent.NextPosition().x, -4, 1e-3f);
    EXPECT_NEAR(agent.NextPosition().z, 1, 1e-3f);
    StepFrames(1, kFrame);
    EXPECT_GT(agent.NextPosition().x, -4) << "the agent walks on along a path on the new mesh";
}

TEST_F(NavigationTest, ASwitchedOffAgentTakesNoDestinationAndNothingWalkableIsAnError) {
    eng::NavAgent& agent = AddAgent({});
    EXPECT_FALSE(agent.SetDestination({1, 0, 0})) << "no nav mesh yet";
    std::string error;
    EXPECT_FALSE(Navigation().BuildNavMesh({}, error));
    EXPECT_NE(error.find("no walkable geometry"), std::string::npos);
    AddFloor();
    Build();
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
    // Enabling is enough to accept destinations again; the mesh built while the agent already
    // existed needs no second Build.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({1, 0, 0}));
}

TEST_F(NavigationTest, TemplatesSetAgentAndObstacleFields) {
    // Registered before parsing so that the type names in the JSON can be resolved to components.
    eng::RegisterNavigationComponents();
    std::string error;
    auto pawn = eng::Template::Parse(R"({"name": "pet", "components": [
        {"type": "NavAgent", "speed": 6, "acceleration": 1000, "angularSpeed": 720, "autoBraking": false,
         "autoRepath": true, "stoppingDistance": 2, "updatePosition": false},
        {"type": "NavObstacle", "size": [2, 2, 1], "center": [0, 1, 0]}]})", "pet.json", error);
    ASSERT_TRUE(pawn) << error;
    eng::SceneObject* object = pawn->Instantiate();
    auto* agent = object->GetComponent<eng::NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 6);
    EXPECT_EQ(agent->angularSpeed, 720);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_EQ(agent->stoppingDistance, 2);
    EXPECT_FALSE(agent->updatePosition);
    EXPECT_EQ(object->GetComponent<eng::NavObstacle>()->Size(), (Vector3{2, 2, 1}));
}

}  // namespace
}  // namespace thimbra::test
