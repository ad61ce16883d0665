/*
 * Checks how operations that write into their arguments look from Lua: a span becomes a table that
 * is filled in place, and an Out parameter becomes an extra result after the normal one. Radar
 * offers one operation of each kind, and both ask their patch slot first. The tests go in both
 * directions, from scripts into the native bodies and from native callers into Lua patches. The
 * fixture binds the types and leaves a radar in a Lua global that both sides share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/script/ClassBuilder.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/MathBindings.h"
#include "engine/script/Out.h"
#include "engine/script/PatchCall.h"
#include "tests/src/scripting/ScriptTestSupport.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

using eng::bind::Out;

// A value class, as a physics hit is.
struct Blip {
    // The zero defaults are what a caller sees when an operation or a patch gives no blip.
    int id = 0;
    float distance = 0;
};

const eng::bind::PatchSlot kPatchScan("Radar", "Scan");
const eng::bind::PatchSlot kPatchNearest("Radar", "Nearest");

// Finds `found` blips at distances range + 1, range + 2, ...; a buffer takes as many as it holds.
class Radar : public eng::Component {
public:
    float range = 0;

    int Scan(std::span<Blip> buffer, int found) {
        // The patch gets the buffer itself, so it can fill the caller's entries; its result is the
        // count.
        if (auto patched = kPatchScan.Run<int>(this, buffer, found)) return *patched;
        // Finding more than fits is no error: found 5 with room for 3 gives 3.
        const int count = std::min(found, static_cast<int>(buffer.size()));
        // Ids start at 1 and distances at range + 1, so with range 10 the first two entries are
        // {1, 11} and {2, 12}.
        for (int i = 0; i < count; ++i) buffer[static_cast<std::size_t>(i)] = {i + 1, range + static_cast<float>(i + 1)};
        return count;
    }
    // Returns whether there was a blip. With found 0 the native body leaves the argument as the
    // caller passed it.
    bool Nearest(int found, Blip& blip) {
        // Out marks the blip as something the patch returns and not as an argument it receives.
        if (auto patched = kPatchNearest.Run<bool>(this, found, Out(blip))) return *patched;
        if (found == 0) return false;
        blip = {1, range + 1};
        return true;
    }
};

class OutParamTest : public test::WithScriptEnv<test::World> {
protected:
    OutParamTest() {
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_.push_back(error.message); });
        eng::bind::BindingRegistry& registry = env_.Bindings();
        eng::bind::BindMath(registry);
        eng::bind::ClassBuilder<eng::Component>(registry, "Component");
        // The empty constructor lets scripts write Blip(), which patches need to build their
        // results.
        eng::bind::ClassBuilder<Blip>(registry, "Blip")
            .Constructor<>()
            .Field("id", &Blip::id)
            .Field("distance", &Blip::distance);
        // Scan is bound directly, while Nearest goes through a lambda that takes Out<Blip>, so
        // that scripts get the blip as a second result instead of having to pass one in.
        eng::bind::ClassBuilder<Radar>(registry, "Radar")
            .Base<eng::Component>()
            .Field("range", &Radar::range)
            .Method("Scan", &Radar::Scan)
            .Method("Nearest", [](Radar& radar, int found, Out<Blip> blip) { return radar.Nearest(found, *blip); })
            .StaticFunction("Spawn", [](const std::string& name) -> Radar& {
                return eng::SceneObject::Create(name).AddComponent<Radar>();
            });
        // A failure is checked with EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // constructor.
        EXPECT_EQ(Run("radar = Radar.Spawn('radar')"), "");
    }
    // The patch slots outlast the test, so patches of this Lua state are taken out here, while the
    // base class still has the environment alive.
    ~OutParamTest() override { eng::bind::PatchRegistry::Instance().RemoveAll(env_.State()); }

    // The native object behind the script's global, so that both kinds of caller work on the same
    // radar.
    Radar& TheRadar() { return *Global<Radar*>("radar"); }

    std::vector<std::string> reported_;
};

TEST_F(OutParamTest, ABufferIsATableFilledFromItsFirstEntryUpToItsLength) {
    // Scanning for 2 fills entries 1 and 2 of 4. Scanning for 5 in a table of 3 stops at 3, and 25
    // in an empty one at 20. A count of 0 writes nothing, so even an entry of another type
    // survives.
    ASSERT_EQ(Run("buffer = { false, false, false, 'kept' }\n"
                  "n = radar:Scan(buffer, 2)\n"
                  "first, second, third, fourth = buffer[1].distance, buffer[2].id, buffer[3], buffer[4]\n"
                  "three = { 1, 2, 3 }; capped = radar:Scan(three, 5); length = #three\n"
                  "empty = {}; pooled = radar:Scan(empty, 25); emptyLength = #empty\n"
                  "untouched = { 'a' }; none = radar:Scan(untouched, 0); still = untouched[1]"),
              "");
    EXPECT_EQ(Global<int>("n"), 2);
    EXPECT_FLOAT_EQ(Global<float>("first"), 1);
    EXPECT_EQ(Global<int>("second"), 2);
    EXPECT_FALSE(Global<bool>("third")) << "entries after the count are left as they were";
    EXPECT_EQ(Global<std::string>("fourth"), "kept");
    EXPECT_EQ(Global<int>("capped"), 3) << "a table's length is its capacity";
    EXPECT_EQ(Global<int>("length"), 3);
    EXPECT_EQ(Global<int>("pooled"), 20) << "an empty table holds a pooled buffer's 20 entries";
    EXPECT_EQ(Global<int>("emptyLength"), 20);
    EXPECT_EQ(Global<int>("none"), 0);
    EXPECT_EQ(Global<std::string>("still"), "a");
}

// A buffer filled again keeps its entries and refills them, so that a query every frame allocates nothing.
TEST_F(OutParamTest, RefillingABufferReusesItsEntries) {
    // The first entry is kept in a variable across the second scan. With range 10 its distance
    // becomes 10 + 1 = 11, seen through the old reference because the same object was refilled.
    ASSERT_EQ(Run("buffer = {}; radar:Scan(buffer, 2); kept = buffer[1]\n"
                  "radar.range = 10; radar:Scan(buffer, 2)\n"
                  "same = rawequal(kept, buffer[1]); refilled = kept.distance"),
              "");
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_FLOAT_EQ(Global<float>("refilled"), 11);
}

TEST_F(OutParamTest, OutValuesComeBackAfterTheResultAndAreNoArguments) {
    // With range 4 the blip lies at 5. The miss still returns a second value, a blip with its
    // defaults, so scripts can read its fields without a nil check.
    ASSERT_EQ(Run("radar.range = 4\n"
                  "found, blip = radar:Nearest(3)\n"
                  "distance = blip.distance\n"
                  "missed, empty = radar:Nearest(0)\n"
                  "emptyId = empty.id"),
              "");
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_FLOAT_EQ(Global<float>("distance"), 5);
    EXPECT_FALSE(Global<bool>("missed"));
    EXPECT_EQ(Global<int>("emptyId"), 0) << "the out value is the record as the operation left it";
    // The expected list names only the radar and the integer: an out value is no parameter, so
    // passing a blip is one argument too many.
    const std::string refused = Run("radar:Nearest(3, Blip())");
    EXPECT_NE(refused.find("Radar.Nearest: no parameter list takes (Radar, number, Blip); it takes (Radar, integer)"),
              std::string::npos)
        << refused;
    // A number cannot serve as a buffer, and the message says which kind of table belongs there.
    const std::string notATable = Run("radar:Scan(5, 1)");
    EXPECT_NE(notATable.find("it takes (Radar, buffer of Blip, integer)"), std::string::npos) << notATable;
}

// A patch returns the result followed by the out values, for script and native callers alike; a value it
// leaves out is the type's default.
TEST_F(OutParamTest, APatchReturnsTheOutValuesAfterItsResult) {
    ASSERT_EQ(Run("Patch.Install('Radar', 'Nearest', function(self, found)\n"
                  "  if found == 0 then return false end\n"
                  "  local blip = Blip(); blip.id = 7; blip.distance = found * 2\n"
                  "  return true, blip\n"
                  "end)\n"
                  "found, blip = radar:Nearest(3); distance = blip.distance"),
              "");
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_FLOAT_EQ(Global<float>("distance"), 6);
    // Starts with values other than the defaults, so it shows whether the calls below really write
    // to it.
    Blip blip{3, 3};
    ASSERT_TRUE(TheRadar().Nearest(4, blip));
    EXPECT_EQ(blip.id, 7);
    EXPECT_FLOAT_EQ(blip.distance, 8);
    // The patch returns false alone, so the blip is set to its default and does not keep the 7
    // from the call before.
    EXPECT_FALSE(TheRadar().Nearest(0, blip));
    EXPECT_EQ(blip.id, 0);
    EXPECT_TRUE(reported_.empty());
}

TEST_F(OutParamTest, APatchFillsTheBufferItIsGivenAndReturnsTheCount) {
    ASSERT_EQ(Run("Patch.Install('Radar', 'Scan', function(self, buffer, found)\n"
                  "  capacity = #buffer\n"
                  "  local blip = Blip(); blip.id = 40 + found\n"
                  "  buffer[1] = blip\n"
                  "  return 1\n"
                  "end)"),
              "");
    std::array<Blip, 3> buffer{Blip{1, 1}, Blip{2, 2}, Blip{3, 3}};
    // The patch sees a table of length 3. Its entry 1 is buffer[0], with id 40 + 5 = 45, and the
    // returned count of 1 limits what is written back.
    EXPECT_EQ(TheRadar().Scan(buffer, 5), 1);
    EXPECT_EQ(Global<int>("capacity"), 3);
    EXPECT_EQ(buffer[0].id, 45);
    EXPECT_EQ(buffer[1].id, 2) << "entries after the count are left as they were";
    // A script's call goes through the patch into the script's own table.
    ASSERT_EQ(Run("mine = { 'a', 'b' }; n = radar:Scan(mine, 2); id = mine[1].id; second = mine[2]"), "");
    EXPECT_EQ(Global<int>("n"), 1);
    EXPECT_EQ(Global<int>("id"), 42);
    EXPECT_EQ(Global<std::string>("second"), "b");
    EXPECT_TRUE(reported_.empty());
}

// What a patch returns is checked before anything is stored: a wrong value is reported, and the operation
// gives its default result, default out values and an untouched buffer.
TEST_F(OutParamTest, APatchReturningWrongValuesIsReportedAndStoresNothing) {
    // Each patch is right in part: Nearest returns a proper true before the wrong blip, and Scan
    // fills a proper entry 1 before the wrong entry 2.
    ASSERT_EQ(Run("Patch.Install('Radar', 'Nearest', function() return true, 'far' end)\n"
                  "Patch.Install('Radar', 'Scan', function(self, buffer) buffer[1] = Blip(); buffer[2] = 5; return 2 end)"),
              "");
    Blip blip{3, 3};
    // The true is thrown away along with the text, and the blip is reset from 3 to 0.
    EXPECT_FALSE(TheRadar().Nearest(1, blip));
    EXPECT_EQ(blip.id, 0);
    std::array<Blip, 2> buffer{Blip{1, 1}, Blip{2, 2}};
    EXPECT_EQ(TheRadar().Scan(buffer, 2), 0);
    // Entry 1 was valid with id 0, so finding 1 here proves that nothing is stored before the
    // whole buffer has passed the check.
    EXPECT_EQ(buffer[0].id, 1);
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_NE(reported_[0].find("returned string as result 2 where Blip was expected"), std::string::npos) << reported_[0];
    EXPECT_NE(reported_[1].find("filled buffer entry 2 with number where Blip was expected"), std::string::npos)
        << reported_[1];
}

}  // namespace
}  // namespace thimbra
