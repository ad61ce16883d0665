// The battle record: what is written reads back bit for bit, and a record damaged in any field is refused
// with the line and what was expected there.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/gamehost/BattleRecord.h"

namespace thimbra::host {
namespace {

// Serialised, this gives twelve lines, counted from 0: the header, seed, scale, resource and clock
// (0 to 4), the two frames (5 and 6), the second frame's touches (7 and 8) and sticks (9 and 10),
// and the end line (11). The refusal cases pick lines by these indexes, so an event or a frame
// added here shifts them.
BattleRecord SampleRecord() {
    BattleRecord record;
    // Above 2147483647, so a seed that went through a signed 32-bit number would not come back the
    // same.
    record.seed = 4000000000u;
    record.scale = 10;
    record.resourceVersion = "1.0.1";
    record.clock = {1, 0.02f, 0, 68.0f / 4096};
    BattleRecord::Frame first;
    first.deltaTime = 0.0166f;
    first.hash = 0xfedcba9876543210ull;
    BattleRecord::Frame second;
    // The smallest positive float, a subnormal one: rounded decimal text or a flush to zero would
    // lose it.
    second.deltaTime = std::numeric_limits<float>::denorm_min();
    second.hash = 1;
    // The negative finger id and the negative zero check that signs survive. Since -0.0f equals
    // 0.0f in a comparison, the reading test has to ask for the sign bit.
    second.touches = {{eng::TouchFeed::Kind::Press, -3, {1.5f, -0.0f}}, {eng::TouchFeed::Kind::Cancel, 7, {}}};
    second.sticks = {{true, {0.6f, -0.8f}}, {false, {}}};
    record.frames = {first, second};
    return record;
}

// A sample record with one line replaced (0-based), or cut after `keep` bytes.
std::string WithLine(std::size_t index, const std::string& line) {
    std::string text = SampleRecord().Serialise();
    std::size_t start = 0;
    // Each pass moves past one newline, so index 2 starts after the second one. The index must be
    // that of an existing line: past the last newline, find gives npos, and npos + 1 wraps round
    // to 0.
    for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
    // The newline itself stays, so the lines after the replaced one keep their numbers.
    return text.replace(start, text.find('\n', start) - start, line);
}

TEST(BattleRecordTest, ReadsBackWhatItWroteBitForBit) {
    const BattleRecord written = SampleRecord();
    std::string error;
    const auto read = BattleRecord::Parse(written.Serialise(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->scale, written.scale);
    EXPECT_EQ(read->resourceVersion, "1.0.1");
    EXPECT_EQ(read->clock.frameStep, written.clock.frameStep);
    ASSERT_EQ(read->frames.size(), 2u);
    EXPECT_EQ(read->frames[0].hash, written.frames[0].hash);
    EXPECT_EQ(read->frames[1].deltaTime, std::numeric_limits<float>::denorm_min());
    ASSERT_EQ(read->frames[1].touches.size(), 2u);
    EXPECT_EQ(read->frames[1].touches[0].fingerId, -3);
    EXPECT_TRUE(std::signbit(read->frames[1].touches[0].position.y));  // -0 stays -0
    EXPECT_EQ(read->frames[1].touches[1].kind, eng::TouchFeed::Kind::Cancel);
    ASSERT_EQ(read->frames[1].sticks.size(), 2u);
    EXPECT_TRUE(read->frames[1].sticks[0].held);
    EXPECT_EQ(read->frames[1].sticks[0].stick.y, -0.8f);
    EXPECT_FALSE(read->frames[1].sticks[1].held);
}

TEST(BattleRecordTest, RefusesDamagedRecordsNamingTheLine) {
    const std::string sample = SampleRecord().Serialise();
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1: the record ends early (truncated?)"},
        {sample.substr(0, sample.size() - 1), "its last line is cut off"},
        {sample.substr(0, sample.find("frame")), "no 'end' line"},
        {WithLine(0, "thimbra-battle-record 2"), "line 1: format version 2, expected 1"},
        {WithLine(0, "some-other-file 1"), "line 1: expected a 'thimbra-battle-record' line"},
        {WithLine(1, "seed -1"), "line 2: field 1 ('-1') is not a number"},
        {WithLine(1, "seed 99999999999"), "line 2: field 1"},
        {WithLine(2, "scale 0"), "line 3: field 1 ('0') is not a number from 1 to 1000"},
        {WithLine(3, "resource " + std::string(65, '9')), "line 4: resource version too long"},
        {WithLine(4, "clock 3f800000 3ca3d70a 00000000"), "line 5: expected 4 fields after 'clock'"},
        {WithLine(5, "frame 3c88000 0000000000000001"), "line 6: field 1 is not a float's 8 hexadecimal digits"},
        {WithLine(5, "frame 3c880000 00000000000000g1"), "line 6: field 2 is not a hash of 16 hexadecimal digits"},
        {WithLine(5, "touch 0 1 00000000 00000000"), "line 6: a 'touch' line before the first 'frame'"},
        {WithLine(7, "touch 4 1 00000000 00000000"), "line 8: field 1 ('4') is not a number from 0 to 3"},
        {WithLine(9, "stick 2 00000000 00000000"), "line 10: field 1 ('2') is not a number from 0 to 1"},
        {WithLine(9, "stick  1 00000000 00000000"), "line 10: an empty field"},
        {WithLine(9, "jump 1"), "line 10: expected a 'frame', 'touch', 'stick' or 'end' line"},
        {WithLine(11, "end 3"), "line 12: 'end' counts 3 frames, the record has 2"},
        {sample + "frame 3c880000 0000000000000001\n", "text after the 'end' line"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(BattleRecord::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    }
}

TEST(BattleRecordTest, RefusesMoreEventsInAFrameThanTheLimit) {
    BattleRecord record = SampleRecord();
    // Exactly the limit must still parse, and one stick more must not. The frame keeps its two
    // touches meanwhile, so the passing half also shows that touches do not use up the sticks'
    // allowance.
    record.frames[1].sticks.assign(BattleRecord::kMaxEventsPerFrame, {});
    std::string error;
    ASSERT_TRUE(BattleRecord::Parse(record.Serialise(), error)) << error;
    record.frames[1].sticks.push_back({});
    EXPECT_FALSE(BattleRecord::Parse(record.Serialise(), error));
    EXPECT_NE(error.find("too many sticks in a frame"), std::string::npos) << error;
}

TEST(BattleRecordTest, LoadNamesTheFile) {
    std::string error;
    // The path does not exist, so this fails before any parsing, and the message has to quote the
    // path.
    EXPECT_FALSE(BattleRecord::Load("/nonexistent/battle.rec", error));
    EXPECT_NE(error.find("'/nonexistent/battle.rec'"), std::string::npos) << error;
}

}  // namespace
}  // namespace thimbra::host
