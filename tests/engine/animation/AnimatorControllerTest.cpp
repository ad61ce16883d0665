/*
 * Parses animator controllers from JSON text and checks both the result and the error messages.
 * Names in the JSON become indices: states, parameters and transitions keep the order in which
 * they are written, and references between them are looked up at parse time. Parse() returns an
 * empty result on a mistake and fills the error string, which has to name the file and the place.
 * No animator runs here; what a parsed controller does over time is tested with Animator.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"

namespace {

using eng::AnimatorController;

TEST(AnimatorControllerTest, ParsesParametersStatesEventsAndTransitions) {
    std::string error;
    auto controller = AnimatorController::Parse(R"({
        "parameters": [{"name": "Walk", "type": "bool", "default": true}, {"name": "Attack", "type": "trigger"},
                       {"name": "AttackSpeed", "type": "float", "default": 1.5}, {"name": "Combo", "type": "int"}],
        "defaultState": "Walk",
        "states": [{"name": "Idle"},
                   {"name": "Walk", "length": 0.5, "loop": true},
                   {"name": "Attack", "length": 2, "loop": false, "speedParameter": "AttackSpeed",
                    "events": [{"time": 0.75, "function": "AnimRoar", "int": 12},
                               {"time": 0.25, "function": "AnimHit", "string": "Muzzle1"}]}],
        "transitions": [{"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
                        {"from": "Attack", "to": "Idle", "exitTime": 1,
                         "conditions": [{"parameter": "Combo", "mode": "equals", "threshold": 2}]}]})",
                                                "monster.controller", error);
    ASSERT_TRUE(controller) << error;
    // "Walk" is the second state in the list, so the name resolves to index 1.
    EXPECT_EQ(controller->DefaultState(), 1);
    ASSERT_EQ(controller->Parameters().size(), 4u);
    EXPECT_TRUE(controller->Parameters()[0].defaultBool);
    EXPECT_FLOAT_EQ(controller->Parameters()[2].defaultFloat, 1.5f);
    const eng::AnimatorState& attack = controller->States()[2];
    EXPECT_FALSE(attack.loop);
    // Also an index: "AttackSpeed" is the third parameter, at 2.
    EXPECT_EQ(attack.speedParameter, 2);
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].function, "AnimHit");  // ordered by time
    // AnimRoar comes first in the JSON, but its time of 0.75 puts it behind AnimHit at 0.25.
    EXPECT_EQ(attack.events[1].intParameter, 12);
    ASSERT_EQ(controller->Transitions().size(), 2u);
    // "*" is no state's name; it is stored as a marker value instead of an index.
    EXPECT_EQ(controller->Transitions()[0].from, AnimatorController::kAnyState);
    EXPECT_EQ(controller->Transitions()[1].exitTime, 1.0f);
    EXPECT_EQ(controller->FindState("Nope"), -1);
}

TEST(AnimatorControllerTest, AStateWithAClipLastsAsLongAsItsClipUnlessToldOtherwise) {
    std::string error;
    auto controller = AnimatorController::Parse(R"({"states": [
        {"name": "Shake", "clip": {"curves": [{"path": "Shake", "position": {"x": [[0, 0], [0.2, 1]], "y": [[0, 0], [0.4, 1]]}}]}},
        {"name": "Held", "length": 2, "clip": {"curves": [{"rotation": {"y": [[0, 0], [1, 90]]}}]}}]})",
                                                "camera.controller", error);
    ASSERT_TRUE(controller) << error;
    // The length is the time of the latest key on any axis: x ends at 0.2 and y at 0.4, so the
    // state lasts 0.4 s.
    EXPECT_FLOAT_EQ(controller->States()[0].length, 0.4f);
    // An explicit "length" wins: the clip ends at 1 s but the state lasts 2 s.
    EXPECT_FLOAT_EQ(controller->States()[1].length, 2);
    const eng::AnimationClip& shake = *controller->States()[0].clip;
    ASSERT_EQ(shake.Curves().size(), 1u);
    EXPECT_EQ(shake.Curves()[0].path, "Shake");
    // Axes are numbered x, y, z from 0. Here y has keys and z has none, and the flags record which
    // axes the clip may write.
    EXPECT_TRUE(shake.Curves()[0].axes[1]);
    EXPECT_FALSE(shake.Curves()[0].axes[2]);
}

TEST(AnimatorControllerTest, MistakesAreReportedWithTheirPlace) {
    // Each pair is a controller with one mistake and a piece of the message it must give. 1e300
    // and 1e999 fail at different stages: the first fits a double, so it is read and then refused
    // by the float range check, while the second overflows a double and the JSON parser rejects
    // it. 3000000000 is above 2147483647, the largest 32-bit integer.
    const char* cases[][2] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A"}], "extra": 1})", "unknown key \"extra\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: duplicate state"},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0]: \"length\" must be above 0"},
        {R"({"states": [{"name": "A", "speed": 1e300}]})", "states[0]: \"speed\": expected a finite number within float range"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5, "function": "F", "int": 3000000000}]}]})",
         "states[0].events[0]: \"int\": expected a 32-bit integer"},
        {R"({"states": [{"name": "A", "speed": 1e999}]})", "not valid JSON"},
        {R"({"states": [{"name": "A", "events": [{"time": 1.5, "function": "F"}]}]})", "states[0].events[0]"},
        {R"({"states": [{"name": "A", "hooks": ["NoSuchHook"]}]})", "unknown state hook \"NoSuchHook\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state \"B\""},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})", "parameters[0]: type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "no state \"B\""},
        {R"({"parameters": [{"name": "Walk", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Walk", "mode": "greater"}]}]})",
         "transitions[0].conditions[0]: mode \"greater\" does not fit"},
        {R"({"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Run", "mode": "if"}]}]})",
         "no parameter \"Run\""},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"path": "Shake", "position": {"w": [[0, 0]]}}]}}]})",
         "states[0].clip.curves[0].position: unknown axis \"w\""},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"path": "Shake"}]}}]})",
         "states[0].clip.curves[0]: no position, rotation or scale curves"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"scale": {"x": [[0, 1], [0, 2]]}}]}}]})",
         "states[0].clip.curves[0].scale.x: keys[1]: another key has the same time"},
        {R"({"states": [{"name": "A", "clip": {"frames": []}}]})", "states[0].clip: expected {\"curves\": [...]}"},
    };
    for (const auto& [json, expected] : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(json, "pawn.controller", error)) << json;
        // Besides its place within the JSON, every message must name the source passed to Parse().
        EXPECT_NE(error.find("pawn.controller"), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
