/*
 * Reads animation curves from JSON, either as a bare list of keys or as an object with wrap modes,
 * and checks both the values and the exact error texts. Authors of data files see those texts, so
 * a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonConvert.h"

namespace {

using Json = nlohmann::json;

TEST(JsonConvertTest, CurvesReadKeysWithOrWithoutTangentsAndTheirWrapModes) {
    eng::AnimationCurve curve;
    std::string error;
    ASSERT_TRUE(eng::FromJson(Json::parse(R"([[0, 0], [1, 2, 4, 4]])"), curve, error)) << error;
    ASSERT_EQ(curve.Keys().size(), 2u);
    // A key given only as time and value gets zero for both tangents.
    EXPECT_EQ(curve.Keys()[0], (eng::Keyframe{0, 0, 0, 0}));
    EXPECT_EQ(curve.Keys()[1], (eng::Keyframe{1, 2, 4, 4}));

    ASSERT_TRUE(eng::FromJson(Json::parse(R"({"keys": [[0, 0], [1, 1]], "postWrap": "pingPong"})"), curve, error))
        << error;
    EXPECT_EQ(curve.PostWrap(), eng::CurveWrap::PingPong);
    // A wrap mode that is not mentioned stays at clamp.
    EXPECT_EQ(curve.PreWrap(), eng::CurveWrap::Clamp);
}

TEST(JsonConvertTest, ABadCurveSaysWhichKeyIsWrong) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"([[0, 0], [1]])", "keys[1]: expected a key as [time, value] or [time, value, inTangent, outTangent]"},
        {R"([[0, 0], [0, 3]])", "keys[1]: another key has the same time"},
        {R"({"keys": [[0, 0]], "postWrap": "bounce"})", "\"postWrap\" must be \"clamp\", \"loop\" or \"pingPong\""},
        {R"({"points": []})", "unknown curve key \"points\""},
        {R"(3)", "expected a curve as a list of keys or {\"keys\": [...]}"},
    };
    for (const auto& c : cases) {
        eng::AnimationCurve curve;
        std::string error;
        // Key numbers in the errors count from 0, so keys[1] is the second key.
        EXPECT_FALSE(eng::FromJson(Json::parse(c.json), curve, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

}  // namespace
