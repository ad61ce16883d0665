/*
 * Drives animators through fixed time steps and checks which state they are in, which events and
 * hooks fire, and where clips move transforms. Tests build a controller from JSON, attach it to
 * one scene object and advance the world in quarter seconds. Hooks and event receivers append to
 * one global list of calls, so a test can compare the exact order. That list is emptied before
 * each test, while the hooks and receivers are registered once for the whole suite. An animator
 * enters its default state on its first step, not when the controller is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationEventReceivers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateHook.h"
#include "engine/core/Template.h"
#include "tests/support/LogCapture.h"
#include "tests/support/World.h"

namespace {

using eng::Animator;
using eng::AnimatorController;

std::vector<std::string> g_calls;  // what hooks and receivers saw, in order

// Records its calls under its own name; each animator gets its own instances.
class RecordingHook : public eng::StateHook {
public:
    explicit RecordingHook(std::string name) : name_(std::move(name)) {}
    void OnStateEnter(Animator&, const eng::AnimatorStateInfo& state) override { Record("enter", state); }
    void OnStateUpdate(Animator&, const eng::AnimatorStateInfo& state) override { Record("update", state); }
    void OnStateExit(Animator&, const eng::AnimatorStateInfo& state) override { Record("exit", state); }

private:
    void Record(const char* what, const eng::AnimatorStateInfo& state) {
        // Entries read like "first enter A": the hook's name, the call and the state.
        g_calls.push_back(name_ + " " + what + " " + std::string(state.name));
    }
    std::string name_;
};

// Has one method for each kind of event argument: string, int and float. A method is reached only
// through the name it is registered under in SetUpTestSuite().
class Receiver : public eng::Component {
public:
    void AnimHit(const std::string& muzzle) { g_calls.push_back("hit " + muzzle); }
    void AnimRoar(int frame) { g_calls.push_back("roar " + std::to_string(frame)); }
    // std::to_string writes a float with six decimals, so a scale of 2 is logged as "scale
    // 2.000000", the text the tests count.
    void AnimScale(float scale) { g_calls.push_back("scale " + std::to_string(scale)); }
};
// Answers to the same event name as Receiver but leaves a different entry, which shows which of
// the two was chosen.
class OtherReceiver : public eng::Component {
public:
    void AnimHit(const std::string& muzzle) { g_calls.push_back("other hit " + muzzle); }
};
// Registers no event method, so the search for a receiver has to pass over it.
class Bystander : public eng::Component {};

class AnimatorTest : public thimbra::test::World {
protected:
    // The registries are shared by the whole process, so registering once per suite is enough. The
    // hook entries are factories, because each animator needs instances of its own.
    static void SetUpTestSuite() {
        eng::StateHookRegistry::Instance().Register("FirstHook", [] { return std::make_unique<RecordingHook>("first"); });
        eng::StateHookRegistry::Instance().Register("SecondHook", [] { return std::make_unique<RecordingHook>("second"); });
        auto& receivers = eng::AnimationEventReceivers::Instance();
        receivers.Register("AnimHit", &Receiver::AnimHit);
        receivers.Register("AnimRoar", &Receiver::AnimRoar);
        receivers.Register("AnimScale", &Receiver::AnimScale);
        // A second component type under the same event name is added beside the first and does not
        // replace it: tests with only a Receiver still get "hit".
        receivers.Register("AnimHit", &OtherReceiver::AnimHit);
    }
    // The list is global and would otherwise still hold the calls of the test before.
    AnimatorTest() { g_calls.clear(); }

    static std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
        std::string error;
        auto parsed = AnimatorController::Parse(json, "test.controller", error);
        // EXPECT, since a function that returns a value cannot use ASSERT. On a parse error the
        // failure is recorded and the caller gets a null controller.
        EXPECT_TRUE(parsed) << error;
        return parsed ? std::make_shared<const AnimatorController>(std::move(*parsed)) : nullptr;
    }
    Animator& MakeAnimator(const std::string& json) {
        // Adds a new animator to the same object on every call, so a test that calls this in a
        // loop ends up with several side by side.
        Animator& animator = object_.AddComponent<Animator>();
        animator.SetController(Controller(json));
        return animator;
    }
    // Frames of a quarter second: normalized times stay exact in binary.
    void Step(int frames = 1) { StepFrames(frames, 0.25f); }
    int Count(const std::string& call) const { return int(std::count(g_calls.begin(), g_calls.end(), call)); }

    eng::SceneObject& object_ = Spawn("pawn");
};

struct ParameterCase {
    const char* parameter;  // JSON of the parameter
    const char* condition;  // JSON of the condition on it
    // Applied after the first step, once the test has seen that the default value does not already
    // cause the transition.
    std::function<void(Animator&)> change;
    bool transitions;
};

TEST_F(AnimatorTest, TransitionsOnEachParameterKind) {
    // "greater" is strict: 0.75 passes a threshold of 0.5, and 0.5 itself does not. The int case
    // with "notEqual" 0 relies on a parameter without a default starting at 0.
    const ParameterCase cases[] = {
        {R"({"name": "P", "type": "float"})", R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
         [](Animator& a) { a.SetFloat("P", 0.75f); }, true},
        {R"({"name": "P", "type": "float"})", R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
         [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {R"({"name": "P", "type": "float"})", R"({"parameter": "P", "mode": "less", "threshold": -1})",
         [](Animator& a) { a.SetFloat("P", -2); }, true},
        {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "equals", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 3); }, true},
        {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "equals", "threshold": 3})",
         [](Animator& a) { a.SetInteger("P", 2); }, false},
        {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "notEqual", "threshold": 0})",
         [](Animator& a) { a.SetInteger("P", 1); }, true},
        {R"({"name": "P", "type": "int"})", R"({"parameter": "P", "mode": "greater", "threshold": 4})",
         [](Animator& a) { a.SetInteger("P", 5); }, true},
        {R"({"name": "P", "type": "bool"})", R"({"parameter": "P", "mode": "if"})",
         [](Animator& a) { a.SetBool("P", true); }, true},
        {R"({"name": "P", "type": "bool", "default": true})", R"({"parameter": "P", "mode": "ifNot"})",
         [](Animator& a) { a.SetBool("P", false); }, true},
        {R"({"name": "P", "type": "trigger"})", R"({"parameter": "P", "mode": "if"})",
         [](Animator& a) { a.SetTrigger("P"); }, true},
        {R"({"name": "P", "type": "trigger"})", R"({"parameter": "P", "mode": "if"})",
         [](Animator& a) { a.SetBool("P", true); }, false},  // a trigger is not a bool
    };
    for (const ParameterCase& c : cases) {
        Animator& animator = MakeAnimator(std::string(R"({"parameters": [)") + c.parameter +
                                          R"(], "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [)" + c.condition + "]}]}");
        // The first step enters A and already tests the transitions against the default values;
        // none may fire yet.
        Step();
        ASSERT_EQ(animator.CurrentStateName(), "A") << c.condition;
        c.change(animator);
        Step();
        EXPECT_EQ(animator.CurrentStateName(), c.transitions ? "B" : "A") << c.parameter << " " << c.condition;
        // The animators of earlier cases stay on the object, and disabling each one keeps it from
        // running along with the next.
        animator.SetEnabled(false);
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTestsIt) {
    Animator& animator = MakeAnimator(R"({"parameters": [{"name": "Attack", "type": "trigger"}],
        "states": [{"name": "Idle"}, {"name": "Attack", "length": 0.5, "loop": false}],
        "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
                        {"from": "Attack", "to": "Idle", "exitTime": 1}]})");
    animator.SetTrigger("Attack");
    // A single step enters Idle and leaves it again, because the trigger was set beforehand.
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    // Set while no transition of the current state tests it: it waits.
    animator.SetTrigger("Attack");
    // Attack lasts 0.5 s, so two quarter steps bring it to normalized time 1 and the exit-time
    // transition fires. That transition does not test the trigger and so leaves it set.
    Step(2);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Attack"));
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    // Two steps finish Attack and the third runs in Idle. A trigger that was still set would have
    // started Attack again in that third step.
    Step(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");  // not attacking again: the trigger was used up
    animator.SetTrigger("Attack");
    // A reset before the next step takes the trigger back, so no transition ever sees it.
    animator.ResetTrigger("Attack");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverReenterTheCurrentState) {
    Animator& animator = MakeAnimator(R"({"parameters": [{"name": "Hit", "type": "bool"}, {"name": "Go", "type": "bool"}],
        "states": [{"name": "A"}, {"name": "B"}, {"name": "Hurt"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]},
                        {"from": "*", "to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "if"}]}]})");
    Step();
    // Both transitions out of A can fire now. The one from "*" is written second, so only its
    // precedence can make Hurt win.
    animator.SetBool("Go", true);
    animator.SetBool("Hit", true);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Hurt");
    // Hit is a bool and stays true after the transition, so the "*" transition would still match
    // on the next step. The time has to go on by 0.25 instead of falling back to 0.
    const float time = animator.NormalizedTime();
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Hurt");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), time + 0.25f);  // not restarted
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalizedTime) {
    Animator& animator = MakeAnimator(R"({"states": [{"name": "Roar", "length": 1, "loop": false}, {"name": "Idle"}],
        "transitions": [{"from": "Roar", "to": "Idle", "exitTime": 0.75}]})");
    // 0.5 s of a 1 s state is below the exit time of 0.75. The next step lands on 0.75 exactly,
    // which already counts as reached.
    Step(2);
    EXPECT_EQ(animator.CurrentStateName(), "Roar");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    // The new state starts at 0 and takes over no time from the old one.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0);
}

TEST_F(AnimatorTest, SpeedScalesTime) {
    Animator& animator = MakeAnimator(R"({"parameters": [{"name": "AttackSpeed", "type": "float", "default": 1}],
        "states": [{"name": "Attack", "length": 2, "speedParameter": "AttackSpeed"}]})");
    // Each step adds 0.25 s × animator speed × parameter ÷ length. First 0.25 × 1 × 1 ÷ 2 = 0.125,
    // then with speed 2 another 0.25, then with the parameter at 3 another 0.75. The sum of 1.125
    // is not wrapped back at 1, and a speed of 0 adds nothing.
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.125f);
    animator.SetSpeed(2);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.375f);
    animator.SetFloat("AttackSpeed", 3);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.125f);
    animator.SetSpeed(0);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.125f);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
    Animator& animator = MakeAnimator(R"({"states": [{"name": "A"}]})");
    Step();
    animator.SetEnabled(false);
    // A full second passes without effect. Enabling the animator again goes on from 0.25 and does
    // not restart the state.
    Step(4);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.25f);
    animator.SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, UnknownParametersAndWrongTypesAreRefused) {
    Animator& animator = MakeAnimator(R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "A"}]})");
    EXPECT_TRUE(animator.HasParameter("Walk"));
    // The parameter exists but is a bool, so the call is refused through its return value. A wrong
    // type and an unknown name are treated alike.
    EXPECT_FALSE(animator.SetFloat("Walk", 1));
    EXPECT_FALSE(animator.SetBool("Run", true));
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.Play("Nowhere"));
    // An animator without a controller refuses changes in the same way, and it can be stepped
    // without ever being in a state.
    Animator& empty = Spawn("empty").AddComponent<Animator>();
    EXPECT_FALSE(empty.SetTrigger("Attack"));
    Step();
    EXPECT_EQ(empty.CurrentStateName(), "");
}

TEST_F(AnimatorTest, StateHooksRunInOrderAroundTransitions) {
    Animator& animator = MakeAnimator(R"({"parameters": [{"name": "Go", "type": "bool"}],
        "states": [{"name": "A", "hooks": ["FirstHook", "SecondHook"]}, {"name": "B", "hooks": ["FirstHook"]}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]})");
    EXPECT_TRUE(g_calls.empty());  // the default state is entered on the first step
    Step();
    animator.SetBool("Go", true);
    Step();
    // The first step enters A and updates it. The second updates A once more before the transition
    // exits it and enters B; B gets its first update only on a later step. Within each call the
    // hooks run in the order the state lists them.
    const std::vector<std::string> expected = {"first enter A",  "second enter A", "first update A", "second update A",
                                               "first update A", "second update A", "first exit A",  "second exit A",
                                               "first enter B"};
    EXPECT_EQ(g_calls, expected);

    g_calls.clear();
    // Play() switches at once, without waiting for a step, and still runs the exit and enter
    // hooks. The second argument is the normalized time to start at.
    EXPECT_TRUE(animator.Play("A", 0.5f));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first exit B", "first enter A", "second enter A"}));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
}

// Switches its animator to another controller when its state is entered.
class SwitchingHook : public eng::StateHook {
public:
    // Runs while the animator is still going through the hooks of the state it just entered, so
    // the animator has to notice that this state is gone before it calls the next hook.
    void OnStateEnter(Animator& animator, const eng::AnimatorStateInfo&) override {
        std::string error;
        auto next = AnimatorController::Parse(R"({"states": [{"name": "Other"}]})", "next", error);
        animator.SetController(std::make_shared<const AnimatorController>(std::move(*next)));
    }
};

TEST_F(AnimatorTest, AHookMayReplaceTheController) {
    eng::StateHookRegistry::Instance().Register<SwitchingHook>("SwitchingHook");
    Animator& animator = MakeAnimator(R"({"states": [{"name": "A", "hooks": ["SwitchingHook", "FirstHook"]}]})");
    Step();
    EXPECT_TRUE(g_calls.empty());  // the later hook never heard of a state that was over
    // Setting a controller does not enter its default state; until the next step the animator is
    // in no state.
    EXPECT_EQ(animator.CurrentStateName(), "");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Other");
}

TEST_F(AnimatorTest, KeyFrameEventsFireOncePerPassOfTheirTime) {
    object_.AddComponent<Receiver>();
    // The events are written out of time order on purpose; the one at 0 must still fire first.
    MakeAnimator(R"({"states": [{"name": "Loop", "length": 1,
        "events": [{"time": 0.5, "function": "AnimHit", "string": "Muzzle"}, {"time": 0, "function": "AnimRoar", "int": 7}]}]})");
    Step(2);  // 0 -> 0.5: the event at the start and the one at 0.5
    EXPECT_EQ(g_calls, (std::vector<std::string>{"roar 7", "hit Muzzle"}));
    Step(2);  // 0.5 -> 1.0: the start of the second pass
    EXPECT_EQ(g_calls, (std::vector<std::string>{"roar 7", "hit Muzzle", "roar 7"}));
    // From 1.0 to 2.0: the event at 0.5 fires at 1.5, and the one at 0 fires at 2.0, where the
    // third pass begins. That makes two hits and three roars.
    Step(4);
    EXPECT_EQ(Count("hit Muzzle"), 2);
    EXPECT_EQ(Count("roar 7"), 3);
}

TEST_F(AnimatorTest, AFrameThatJumpsOverEventsStillFiresEachPass) {
    object_.AddComponent<Receiver>();
    MakeAnimator(R"({"states": [{"name": "Spin", "length": 0.1, "events": [{"time": 0.5, "function": "AnimScale", "float": 2}]}]})");
    StepFrames(1, 0.3f);  // 0 -> 3.0 passes: the event at 0.5, 1.5 and 2.5
    EXPECT_EQ(Count("scale 2.000000"), 3);
}

// A controller's rate (speed / length) can pass float's range: the state's time becomes infinite in one step.
// The passes one step fires stay bounded instead of coming from an infinite number made an int.
TEST_F(AnimatorTest, ARateBeyondFloatRangeFiresTheBoundedNumberOfPasses) {
    object_.AddComponent<Receiver>();
    // 1e30 ÷ 1e-30 is 1e60, while a float ends near 3.4e38. Each value alone is within range, so
    // the parser accepts both.
    MakeAnimator(R"({"states": [{"name": "Blur", "length": 1e-30, "speed": 1e30,
                                 "events": [{"time": 0.5, "function": "AnimScale", "float": 2}]}]})");
    StepFrames(1, 0.02f);
    // 64 is the most passes a single step fires; changing that limit in the animator means
    // changing it here.
    EXPECT_EQ(Count("scale 2.000000"), 64);
}

TEST_F(AnimatorTest, AnEventOfANonLoopingClipFiresOnce) {
    object_.AddComponent<Receiver>();
    MakeAnimator(R"({"states": [{"name": "Die", "length": 1, "loop": false, "events": [{"time": 0.75, "function": "AnimRoar", "int": 1}]}]})");
    // 3 s in a state of 1 s: a looping state would have passed 0.75 three times.
    Step(12);
    EXPECT_EQ(Count("roar 1"), 1);
}

TEST_F(AnimatorTest, NoEventsWhileDisabled) {
    object_.AddComponent<Receiver>();
    Animator& animator =
        MakeAnimator(R"({"states": [{"name": "Loop", "events": [{"time": 0.5, "function": "AnimHit", "string": "M"}]}]})");
    // Stops at 0.25, before the event at 0.5.
    Step();
    animator.SetEnabled(false);
    Step(8);
    EXPECT_TRUE(g_calls.empty());
    animator.SetEnabled(true);
    // Goes from 0.25 to 0.5 and fires the event once. The 2 s spent disabled are not made up for.
    Step();
    EXPECT_EQ(Count("hit M"), 1);
}

TEST_F(AnimatorTest, TheFirstComponentThatReceivesTheNameGetsTheEvent) {
    object_.AddComponent<Bystander>();
    object_.AddComponent<OtherReceiver>();
    object_.AddComponent<Receiver>();
    MakeAnimator(R"({"states": [{"name": "A", "events": [{"time": 0.5, "function": "AnimHit", "string": "M1"}]}]})");
    Step(2);
    // The order in which components were added decides. Bystander is passed over, OtherReceiver
    // takes the event, and Receiver, added last, hears nothing of it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"other hit M1"}));
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsReportedOnce) {
    thimbra::test::LogCapture log;
    MakeAnimator(R"({"states": [{"name": "A", "events": [{"time": 0.5, "function": "AnimMoveStart"}]}]})");
    // 2 s in a state of 1 s bring the event up twice, at 0.5 and 1.5, but it may be reported only
    // once.
    Step(8);
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("AnimMoveStart") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, TemplatesDescribeAnimators) {
    // Called twice because repeated registration has to be harmless to the component types already
    // known.
    eng::RegisterAnimationComponents();
    eng::RegisterAnimationComponents();
    std::string error;
    auto parsed = eng::Template::Parse(R"({"name": "monster", "components": [{"type": "Animator", "speed": 2,
        "controller": {"parameters": [{"name": "Walk", "type": "bool"}],
                       "states": [{"name": "Idle"}, {"name": "Walk"}],
                       "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]}]}}]})",
                                       "monster.prefab", error);
    ASSERT_TRUE(parsed) << error;
    Animator* animator = parsed->Instantiate()->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->Speed(), 2);
    animator->SetBool("Walk", true);
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    // A second instance shares the controller read once with the template, and has states of its own.
    Animator* second = parsed->Instantiate()->GetComponent<Animator>();
    ASSERT_NE(second, nullptr);
    // Compares pointers: both animators must hold the same controller object, not equal copies.
    EXPECT_EQ(second->Controller(), animator->Controller());
    // Walk was set on the first animator only. If parameter values lived in the shared controller,
    // the second would leave Idle as well.
    Step();
    EXPECT_EQ(second->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->CurrentStateName(), "Walk");

    // A mistake in the embedded controller makes the whole template fail, and the controller's own
    // message must reach the template's error.
    EXPECT_FALSE(eng::Template::Parse(R"({"name": "m", "components": [{"type": "Animator", "controller": {"states": []}}]})",
                                      "broken.prefab", error));
    EXPECT_NE(error.find("at least one state"), std::string::npos) << error;
}

// ----- clips that move transforms -----

// Straight lines (the tangents are the slopes), so that the values at quarter seconds are exact.
constexpr const char* kClipController = R"({
    "parameters": [{"name": "Turn", "type": "trigger"}],
    "states": [
        {"name": "Shake", "loop": false, "clip": {"curves": [
            {"path": "Body/Shake", "position": {"x": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}}]}},
        {"name": "Spin", "loop": true, "clip": {"curves": [
            {"path": "", "rotation": {"y": [[0, 0, 360, 360], [1, 360, 360, 360]]}},
            {"path": "Body", "scale": {"x": [[0, 1, 1, 1], [1, 2, 1, 1]], "y": [[0, 1], [1, 1]], "z": [[0, 1], [1, 1]]}}]}}],
    "transitions": [{"from": "Shake", "to": "Spin", "conditions": [{"parameter": "Turn", "mode": "if"}]}]})";

TEST_F(AnimatorTest, AStatesClipMovesTheTransformsItNames) {
    // Curve paths are made of object names below the animator's object, so "Body/Shake" needs
    // exactly this chain of children.
    eng::Transform& body = Spawn("Body", &object_.GetTransform()).GetTransform();
    eng::Transform& shake = Spawn("Shake", &body).GetTransform();
    // The clip animates only x. A y of 7 would show if the animator wrote the whole position
    // instead of single axes.
    shake.SetLocalPosition({0, 7, 0});
    Animator& animator = MakeAnimator(kClipController);
    Step();
    EXPECT_FLOAT_EQ(shake.LocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(shake.LocalPosition().y, 7);  // no curve: left as it was
    Step(3);
    EXPECT_FLOAT_EQ(shake.LocalPosition().x, 1);  // a clip that does not loop holds its last pose

    // A looping clip repeats; the clip of the state left behind writes no more.
    shake.SetLocalPosition({0, 0, 0});
    animator.SetTrigger("Turn");
    Step();
    ASSERT_EQ(animator.CurrentStateName(), "Spin");
    // A quarter of the way, the rotation is 360 × 0.25 = 90 degrees and the scale 1 + 0.25 = 1.25.
    // The empty path stands for the animator's own object, which is why object_ itself turns.
    Step(5);  // 1.25 s: a quarter into the second pass
    EXPECT_TRUE(eng::ApproxEqual(object_.GetTransform().LocalRotation(), eng::Quaternion::FromEuler(0, 90, 0), 1e-5f));
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.25f);
    EXPECT_EQ(shake.LocalPosition(), (eng::Vector3{0, 0, 0}));

    animator.SetEnabled(false);
    Step(2);
    // Had the animator gone on, two more steps would have raised the scale to 1.75.
    EXPECT_FLOAT_EQ(body.LocalScale().x, 1.25f);
}

TEST_F(AnimatorTest, AClipPathThatFindsNothingIsWarnedAboutOnce) {
    thimbra::test::LogCapture log;
    // No child objects are spawned in this test, so the path "Body/Shake" leads nowhere. The
    // animator has to keep running without it.
    Animator& animator = MakeAnimator(kClipController);
    Step();
    animator.Play("Shake");  // entered again: bound again, no second warning
    Step();
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("animates 'Body/Shake'") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
