// Battles played by gamehost --script: the same seed gives the same hashes frame by frame, another seed other
// ones, a record plays back to the same hashes, and a damaged record is refused or found out at its frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>


#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = std::getenv("THIMBRA_SOURCE_DIR") ? std::getenv("THIMBRA_SOURCE_DIR") : ".";
const fs::path kSeededBattle = kSource / "tests/e2e/scripts/seeded_battle.lua";
// The master there walks by a scripted joystick: its record has a stick for every frame.
const fs::path kDemoRoom = kSource / "tests/src/battle/pawns/scripts/demo_room.lua";

struct HostRun {
    int exitCode = -1;
    std::string out, err;
    bool Said(const std::string& text) const { return err.find(text) != std::string::npos; }
};

class BattleReplayTest : public ::testing::Test {
protected:
    HostRun Host(const fs::path& script, const std::string& arguments) {
        const fs::path errFile = folder.Path() / "stderr.txt";
        const std::string command = std::string(THIMBRA_GAMEHOST) + " --script " + script.string() + " --frames 3000 " +
                                    "--data-dir " + (folder.Path() / "data").string() + " " + arguments +
                                    " </dev/null 2>" + errFile.string();
        const thimbra::test::CommandRun finished = thimbra::test::RunCommand(command);
        HostRun run;
        run.exitCode = finished.exitCode;
        run.out = finished.output;
        run.err = thimbra::test::TempDir::Read(errFile.string());
        return run;
    }
    std::string Record(const fs::path& script, const std::string& arguments = "") {
        const std::string file = (folder.Path() / "battle.rec").string();
        const HostRun run = Host(script, "--record " + file + " " + arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return file;
    }
    // Replaces the n-th stick line of a record; returns the battle frame it belongs to (-1: none).
    static int ReplaceStick(const std::string& file, int n, const std::string& line) {
        std::string text = thimbra::test::TempDir::Read(file);
        int frame = -1, sticks = 0;
        for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
            if (text.compare(at, 6, "frame ") == 0) ++frame;
            if (text.compare(at, 6, "stick ") == 0 && sticks++ == n) {
                text.replace(at, text.find('\n', at) - at, line);
                thimbra::test::TempDir::WriteTo(file, text);
                return frame;
            }
        }
        return -1;
    }

    thimbra::test::TempDir folder;
};

TEST_F(BattleReplayTest, TheSameSeedPlaysTheSameHashesAndAnotherSeedOthers) {
    const HostRun first = Host(kSeededBattle, "--seed 7 --replay-hash");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // stdout carries the hashes only, one per battle frame from the frame the battle started.
    std::istringstream lines(first.out);
    int frames = 0;
    for (std::string line; std::getline(lines, line); ++frames) {
        ASSERT_TRUE(std::regex_match(line, std::regex("frame " + std::to_string(frames) + " [0-9a-f]{16}"))) << line;
    }
    EXPECT_GT(frames, 100);
    EXPECT_TRUE(first.Said("battle summary: won")) << first.err;
    const HostRun second = Host(kSeededBattle, "--seed 7 --replay-hash");
    EXPECT_EQ(second.out, first.out);
    const HostRun other = Host(kSeededBattle, "--seed 8 --replay-hash");
    ASSERT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.out.substr(0, other.out.find('\n')), first.out.substr(0, first.out.find('\n')));
}

TEST_F(BattleReplayTest, ARecordPlaysBackFrameForFrame) {
    // Frame times that are no fixed step: the replay takes them from the record.
    const std::string file = Record(kSeededBattle, "--seed 3 --dt 0.0213");
    const HostRun replay = Host(kSeededBattle, "--replay " + file);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(std::regex_search(replay.out + replay.err, std::regex("replay matched [0-9]{3,} frames"))) << replay.out;
}

TEST_F(BattleReplayTest, AChangedStickIsFoundAtItsFrame) {
    const std::string file = Record(kDemoRoom);
    {
        const HostRun replay = Host(kDemoRoom, "--replay " + file);
        ASSERT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    }
    // A stick well into the walk pushed sideways: the master goes elsewhere from that frame on.
    const int frame = ReplaceStick(file, 40, "stick 1 3f800000 00000000");
    ASSERT_GT(frame, 0);
    const HostRun replay = Host(kDemoRoom, "--replay " + file);
    EXPECT_EQ(replay.exitCode, 1);
    const std::string said = replay.out + replay.err;
    EXPECT_NE(said.find("replay differs at frame " + std::to_string(frame) + ":"), std::string::npos) << said;
}

TEST_F(BattleReplayTest, ADamagedOrForeignRecordIsRefusedWithTheReason) {
    const std::string file = Record(kSeededBattle);
    const std::string whole = thimbra::test::TempDir::Read(file);
    struct Case {
        std::string text;
        std::string error;
    };
    std::string otherVersion = whole;
    otherVersion.replace(otherVersion.find("resource "), otherVersion.find('\n', otherVersion.find("resource ")) -
                                                             otherVersion.find("resource "),
                         "resource 9.9.9");
    const Case cases[] = {
        {whole.substr(0, whole.size() / 2), "the record ends early (truncated?)"},
        {"thimbra-battle-record 2\n" + whole.substr(whole.find('\n') + 1), "line 1: format version 2, expected 1"},
        {otherVersion, "is of resource version 9.9.9, expected 1.0.0"},
    };
    for (const Case& c : cases) {
        thimbra::test::TempDir::WriteTo(file, c.text);
        const HostRun replay = Host(kSeededBattle, "--replay " + file);
        EXPECT_NE(replay.exitCode, 0);
        const std::string said = replay.out + replay.err;
        EXPECT_NE(said.find("battle record '" + file + "'"), std::string::npos) << said;
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
}

}  // namespace
