// The demo battle as the main job plays it: gamehost boots, updates to 1.0.1 from the embedded content server and
// runs the game's Lua battle; the Lua prints one "battle: ..." line per notable event.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"

namespace {

struct HostRun : thimbra::test::CommandRun {

    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
    int Count(const std::string& text) const {
        int count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
        return count;
    }
    // The first line that begins with `prefix`, else "".
    std::string LineStarting(const std::string& prefix) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(prefix)) return line;
        }
        return "";
    }
};

HostRun RunHost(const thimbra::test::TempDir& data, const std::string& arguments) {
    const std::string command = std::string(THIMBRA_GAMEHOST) + " --data-dir " + data.Path().string() + " --reset " +
                                arguments + " </dev/null 2>&1";
    HostRun run;
    static_cast<thimbra::test::CommandRun&>(run) = thimbra::test::RunCommand(command);
    return run;
}

// The flight names on the "battle: shots ..." line ("straight=12 parabolic=15 ... beam=1 line=6").
std::set<std::string> ShotKinds(const std::string& line) {
    std::set<std::string> kinds;
    const std::regex entry(R"(([a-z]+)=[1-9][0-9]*)");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), entry); it != std::sregex_iterator(); ++it) {
        kinds.insert((*it)[1]);
    }
    return kinds;
}

// Seeded, the battle runs on fixed frames as fast as they come; it ends by itself within its 90 s limit of battle
// time (about 36 s as the demo plays it), and the host sums it up and pictures it.
TEST(BattleJobTest, TheMainJobPlaysBothRoomsToAnEndOfItsOwn) {
    thimbra::test::TempDir data;
    thimbra::test::TempDir pictures;
    const HostRun run = RunHost(data, "--uncapped --seed 3 --pictures " + pictures.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Printed("battle summary: ")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(pictures.Path() / "battle_000000.png")) << run.output;
    EXPECT_TRUE(run.Printed("GameMain.Start 1.0.1")) << run.output;
    EXPECT_FALSE(run.Printed("error:")) << run.output;
    EXPECT_TRUE(run.Printed("battle: started")) << run.output;
    EXPECT_TRUE(run.Printed("battle: room 1 entered")) << run.output;
    EXPECT_TRUE(run.Printed("battle: room 2 entered")) << run.output;
    EXPECT_TRUE(run.Printed("battle: wave 2/2 of room 2 started")) << run.output;
    EXPECT_TRUE(run.Printed("battle: drop collected")) << run.output;

    const std::string end = run.LineStarting("battle: end ");
    ASSERT_NE(end, "") << "the battle did not end by itself\n" << run.output;
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(end, figures, std::regex(R"(battle: end (won|lost) \((.*)\) after ([0-9.]+) s, \d+ frames, kills (\d+))")))
        << end;
    EXPECT_NE(figures[2], "the time ran out") << end;
    EXPECT_LT(std::stod(figures[3]), 90.0) << end;
    const int kills = std::stoi(figures[4]);
    EXPECT_GT(kills, 0) << end;
    EXPECT_EQ(run.Count("battle: monster killed"), kills) << run.output;

    const std::set<std::string> kinds = ShotKinds(run.LineStarting("battle: shots "));
    EXPECT_GE(kinds.size(), 6u) << run.LineStarting("battle: shots ");
    for (const char* kind : {"straight", "parabolic", "track", "bezier"}) EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

// The installed content (1.0.0, an unreachable server) and the update (1.0.1) print different rules.
TEST(BattleJobTest, TheUpdateChangesTheBattlesRules) {
    thimbra::test::TempDir data;
    const HostRun installed = RunHost(data, "--frames-after-start 5 --content-url http://127.0.0.1:9");
    const HostRun updated = RunHost(data, "--frames-after-start 5");
    ASSERT_TRUE(installed.Printed("GameMain.Start 1.0.0")) << installed.output;
    ASSERT_TRUE(updated.Printed("GameMain.Start 1.0.1")) << updated.output;
    const std::string before = installed.LineStarting("battle: rules: ");
    const std::string after = updated.LineStarting("battle: rules: ");
    ASSERT_NE(before, "") << installed.output;
    EXPECT_NE(before, after);
    EXPECT_NE(before.find("walker hp 30 speed 2.5"), std::string::npos) << before;
    EXPECT_NE(after.find("walker hp 30 speed 3.5"), std::string::npos) << after;
    EXPECT_NE(after.find("hopper weapons 2,11,9"), std::string::npos) << after;
}

}  // namespace
