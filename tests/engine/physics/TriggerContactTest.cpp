#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace thimbra::test {
namespace {

using eng::Vector3;

// Writes "<own object> enter|stay|exit <other object>" for every trigger notice its object gets.
class ContactRecorder : public eng::Component {
public:
    explicit ContactRecorder(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter(eng::Collider& other) override { Write("enter", other); }
    void OnTriggerStay(eng::Collider& other) override { Write("stay", other); }
    void OnTriggerExit(eng::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, eng::Collider& other) { log_.push_back(Owner().Name() + " " + what + " " + other.Owner().Name()); }
    std::vector<std::string>& log_;
};

class TriggerContactTest : public PhysicsTestWorld {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame
    std::vector<std::string> log_;
};

TEST_F(TriggerContactTest, EnterStayAndExitReachBothObjectsOncePerStep) {
    auto& zone = AddBox("zone", {0, 0, 0}, {2, 2, 2});
    zone.SetTrigger(true);
    zone.Owner().AddComponent<ContactRecorder>(log_);
    auto& walker = AddSphere("walker", {0, 0, -5}, 0.5f);
    walker.Owner().AddComponent<ContactRecorder>(log_);

    StepFrames(1, kStep);
    EXPECT_TRUE(log_.empty());
    walker.GetTransform().SetPosition({0, 0, -1.2f});  // touching the zone's face
    StepFrames(3, kStep);
    walker.GetTransform().SetPosition({0, 0, 5});
    StepFrames(2, kStep);
    const std::vector<std::string> expected{
        "zone enter walker", "walker enter zone", "zone stay walker", "walker stay zone",
        "zone stay walker",  "walker stay zone",  "zone exit walker", "walker exit zone",
    };
    EXPECT_EQ(log_, expected);
}

TEST_F(TriggerContactTest, ContactsOfCollidersAtRestGoOnWhileOthersMoveInAndOut) {
    auto& zone = AddSphere("zone", {}, 2);
    zone.SetTrigger(true);
    zone.Owner().AddComponent<ContactRecorder>(log_);
    AddSphere("resting", {0, 0, 1}, 0.5f);
    auto& visitor = AddSphere("visitor", {0, 0, -10}, 0.5f);
    eng::SceneObject& carrier = Spawn("carrier");
    visitor.GetTransform().SetParent(&carrier.GetTransform());
    auto& mine = AddSphere("mine", {10, 0, 0}, 1);
    mine.SetTrigger(true);
    mine.Owner().AddComponent<ContactRecorder>(log_);
    // The notices of one step, in a fixed order (within a step they come in the order of the objects' ids).
    const auto step = [this] {
        StepFrames(1, kStep);
        std::vector<std::string> notices = std::move(log_);
        log_.clear();
        std::sort(notices.begin(), notices.end());
        return notices;
    };
    using Notices = std::vector<std::string>;

    EXPECT_EQ(step(), Notices{"zone enter resting"});
    carrier.GetTransform().SetPosition({0, 0, 9});  // the visitor reaches the zone through its parent
    EXPECT_EQ(step(), (Notices{"zone enter visitor", "zone stay resting"}));
    mine.GetTransform().SetPosition({0, 0, 2});  // the trigger moves onto the zone and the resting sphere
    EXPECT_EQ(step(), (Notices{"mine enter resting", "mine enter zone", "zone enter mine", "zone stay resting",
                               "zone stay visitor"}));
    carrier.GetTransform().SetPosition({0, 0, 20});
    EXPECT_EQ(step(), (Notices{"mine stay resting", "mine stay zone", "zone exit visitor", "zone stay mine",
                               "zone stay resting"}));
    EXPECT_EQ(step(), (Notices{"mine stay resting", "mine stay zone", "zone stay mine", "zone stay resting"}));
}

// Object slots are reused last-freed first, and the world's list of colliders fills a leaver's place with its
// last one: neither follows the order the colliders were made once something was destroyed. Notices come in
// that order all the same, as they would had nothing been destroyed, so that a battle's contacts do not depend
// on what came before it.
TEST_F(TriggerContactTest, NoticesComeInTheOrderTheCollidersWereMadeWhateverSlotsTheyTook) {
    std::vector<eng::SceneObject*> gone;
    for (int i = 0; i < 20; ++i) gone.push_back(&Spawn("gone"));
    for (eng::SceneObject* object : gone) eng::Destroy(*object);
    auto& leaving = AddSphere("leaving", {50, 0, 0}, 1);
    StepFrames(1, kStep);
    // The freed slots are taken from the highest down.
    auto& first = AddSphere("first", {-20, 0, 0}, 1);
    first.SetTrigger(true);
    first.Owner().AddComponent<ContactRecorder>(log_);
    auto& second = AddSphere("second", {-40, 0, 0}, 1);
    second.SetTrigger(true);
    second.Owner().AddComponent<ContactRecorder>(log_);
    auto& third = AddSphere("third", {-60, 0, 0}, 1);
    third.SetTrigger(true);
    third.Owner().AddComponent<ContactRecorder>(log_);
    ASSERT_GT(first.Id().index, second.Id().index) << "the slots follow the creation order: the test shows nothing";
    ASSERT_GT(second.Id().index, third.Id().index);
    // The world's last collider takes the place of one that leaves: "third" now comes before "first" there.
    eng::Destroy(leaving.Owner());
    StepFrames(1, kStep);
    first.GetTransform().SetPosition({0, 0, 0});
    second.GetTransform().SetPosition({0, 0, 0.5f});
    third.GetTransform().SetPosition({0, 0, -0.5f});
    StepFrames(1, kStep);
    const std::vector<std::string> expected{"first enter second", "second enter first", "first enter third",
                                            "third enter first",  "second enter third", "third enter second"};
    EXPECT_EQ(log_, expected);
}

TEST_F(TriggerContactTest, TwoStaticCollidersAndTwoSolidsReportNothing) {
    auto& trap = AddBox("trap", {}, {2, 2, 2});
    trap.SetTrigger(true);
    trap.SetStatic(true);
    trap.Owner().AddComponent<ContactRecorder>(log_);
    AddBox("wall", {1, 0, 0}, {1, 1, 1}).SetStatic(true);
    auto& a = AddSphere("a", {5, 0, 0}, 1);
    a.Owner().AddComponent<ContactRecorder>(log_);
    AddSphere("b", {5.5f, 0, 0}, 1);
    StepFrames(2, kStep);
    EXPECT_TRUE(log_.empty());
}

TEST_F(TriggerContactTest, TwoTriggersMakeOnePairAndAStaticTriggerSeesAMovingBody) {
    auto& trap = AddBox("trap", {}, {2, 2, 2});
    trap.SetTrigger(true);
    trap.SetStatic(true);
    trap.Owner().AddComponent<ContactRecorder>(log_);
    auto& body = AddCapsule("monster", {0, 0, 0.5f}, 0.5f, 2);
    body.SetTrigger(true);
    StepFrames(1, kStep);
    EXPECT_EQ(log_, std::vector<std::string>{"trap enter monster"});
}

TEST_F(TriggerContactTest, SwitchingAColliderOffEndsItsContactsWithoutExitAndOnAgainReenters) {
    auto& zone = AddSphere("zone", {}, 2);
    zone.SetTrigger(true);
    zone.Owner().AddComponent<ContactRecorder>(log_);
    auto& player = AddSphere("player", {0, 0, 1}, 0.5f);
    StepFrames(1, kStep);
    player.SetEnabled(false);
    StepFrames(2, kStep);
    player.SetEnabled(true);
    StepFrames(1, kStep);
    EXPECT_EQ(log_, (std::vector<std::string>{"zone enter player", "zone enter player"}));
}

// Moves its object away and switches its own collider off while handling a contact.
class EscapingHandler : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override {
        other.GetTransform().SetPosition({100, 0, 0});
        GetComponent<eng::Collider>()->SetEnabled(false);
        eng::Destroy(other.Owner());
        ++handled;
    }
    int handled = 0;
};

TEST_F(TriggerContactTest, HandlersMayMoveSwitchOffAndDestroyWhatTheyTouch) {
    auto& zone = AddSphere("zone", {}, 2);
    zone.SetTrigger(true);
    auto& handler = zone.Owner().AddComponent<EscapingHandler>();
    AddSphere("first", {0, 0, 1}, 0.5f);
    AddSphere("second", {0, 0, -1}, 0.5f);
    StepFrames(3, kStep);
    EXPECT_EQ(handler.handled, 2) << "both enters of the step are delivered";
    EXPECT_EQ(Physics().ColliderCount(), 0u);
}

TEST_F(TriggerContactTest, ContactsFollowThePhysicsStepsOfTheFrame) {
    auto& zone = AddSphere("zone", {}, 2);
    zone.SetTrigger(true);
    zone.Owner().AddComponent<ContactRecorder>(log_);
    AddSphere("player", {0, 0, 1}, 0.5f);
    StepFrames(1, 0.1f);  // five physics steps
    EXPECT_EQ(log_.size(), 5u);
}

}  // namespace
}  // namespace thimbra::test
