/*
 * Runs Lua chunks against C++ classes bound through ClassBuilder and RecordBuilder, and checks
 * both what the script sees and what happens to the native objects. The fixture binds the maths
 * types, Component, ShotParam and Turret; each test then runs a chunk, which leaves its results in
 * Lua globals, and reads them back with Global. An empty string from Run means success, otherwise
 * it is the error text. Errors in listeners and patches called from native code have no script
 * caller to return to, so they arrive in reported_ instead. Patches go through slots at namespace
 * scope that every environment shares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/MathBindings.h"
#include "engine/script/PatchCall.h"
#include "engine/script/RecordBuilder.h"
#include "tests/src/scripting/ScriptTestSupport.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// Crosses to scripts as a plain table keyed by field name. The defaults matter: a field missing
// from the table keeps its value here, and ShotParam() in a script starts with Speed 1.
struct ShotParam {
    int ID = 0;
    float Speed = 1;
    eng::Vector3 Direction;
    std::string Name;
};

// A slot ties a native operation to the class and operation name that Patch.Install is given. Both
// strings must match what scripts use, and an operation without a slot cannot be patched.
const eng::bind::PatchSlot kPatchPower("Turret", "Power");
const eng::bind::PatchSlot kPatchReset("Turret", "Reset");

// The class under test: overloads, a record parameter, patchable operations, events and static
// functions, each small enough to predict its result by hand.
class Turret : public eng::Component {
public:
    int shots = 0;
    eng::Event<int> onFire;
    eng::Event<> onEmpty;

    // Goes through the int overload, so a shot without a count also raises onFire.
    void Fire() { Fire(1); }
    void Fire(int count) {
        shots += count;
        // Listeners get the running total and not the count of this call: after Fire() and Fire(3)
        // the last value is 4.
        onFire.Invoke(shots);
    }
    // Returns text and leaves shots and onFire alone, so a test can tell which overload ran.
    std::string Fire(const std::string& label) { return label + "!"; }
    ShotParam Aim(const ShotParam& param) {
        // Works on a copy, since the parameter is const; the caller's record keeps its speed.
        ShotParam aimed = param;
        aimed.Speed *= 2;
        return aimed;
    }
    float Power(float scale) {
        // Run gives an optional: empty means no patch is installed and the native body runs. The
        // test is for presence, not for the value, so a patched result of 0 is still returned.
        if (auto patched = kPatchPower.Run<float>(this, scale)) return *patched;
        return 10 * scale;
    }
    void Reset() {
        // There is no result to hand back here, so Run only tells whether a patch took the call.
        if (kPatchReset.Run(this)) return;
        shots = 0;
    }
    static int Sum(const std::vector<int>& values) {
        int sum = 0;
        for (int value : values) sum += value;
        return sum;
    }
    // Counts from 1 to count inclusive, as Lua numbers its entries; a count of 0 or less visits
    // nothing.
    static void Each(int count, const std::function<void(int)>& visit) {
        for (int i = 1; i <= count; ++i) visit(i);
    }
};

// Plain (non-engine) polymorphic classes, as the resource loaders are; Download's Job part does not start the
// object, so a wrong pointer shows.
struct Label {
    virtual ~Label() = default;
    std::string text = "label";
};
struct Job {
    virtual ~Job() = default;
    int id = 1;
};
// Job is the second base, so a Job pointer into a Download has a different address from the
// Download itself. Crossing as the derived class therefore needs an adjusted pointer, not just
// another type name.
struct Download : Label, Job {
    int bytes = 512;
};
// Deliberately never given to a ClassBuilder, to see what happens to an object of an unknown
// class.
struct UnboundDownload : Download {};

// Bound in the test itself, so that members can be added after objects were used.
struct Beacon : eng::Component {};
// Derives from Beacon so that a Level of its own can hide the inherited one later on.
struct BrightBeacon : Beacon {
    int glow = 3;
};

// Supplies a world and a script environment with the types below bound. Tests may bind more types
// or members through env_.Bindings() as they go.
class BindTest : public test::WithScriptEnv<test::World> {
protected:
    // Component is bound before Turret, which names it as its base. ShotParam holds a Vector3, for
    // which BindMath is called first.
    BindTest() {
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_.push_back(error.message); });
        eng::bind::BindingRegistry& registry = env_.Bindings();
        eng::bind::BindMath(registry);
        eng::bind::ClassBuilder<eng::Component>(registry, "Component");
        eng::bind::RecordBuilder<ShotParam>(registry, "ShotParam")
            .Field("ID", &ShotParam::ID)
            .Field("Speed", &ShotParam::Speed)
            .Field("Direction", &ShotParam::Direction)
            .Field("Name", &ShotParam::Name);
        // The casts pick one Fire overload each, as the name alone is ambiguous in C++. Binding
        // the same name three times adds overloads and does not replace the earlier ones.
        eng::bind::ClassBuilder<Turret>(registry, "Turret")
            .Base<eng::Component>()
            .Method("Fire", static_cast<void (Turret::*)()>(&Turret::Fire))
            .Method("Fire", static_cast<void (Turret::*)(int)>(&Turret::Fire))
            .Method("Fire", static_cast<std::string (Turret::*)(const std::string&)>(&Turret::Fire))
            .Method("Aim", &Turret::Aim)
            .Method("Power", &Turret::Power)
            .Method("Reset", &Turret::Reset)
            .Field("shots", &Turret::shots)
            .Event("onFire", &Turret::onFire)
            .Event("onEmpty", &Turret::onEmpty)
            .StaticFunction("Sum", &Turret::Sum)
            .StaticFunction("Each", &Turret::Each)
            .StaticFunction("Spawn", [](const std::string& name) -> Turret& {
                return eng::SceneObject::Create(name).AddComponent<Turret>();
            })
            .Constant("MAX_SHOTS", 99);
    }


    // Messages of errors caught while native code was calling into a script, in the order they
    // came.
    std::vector<std::string> reported_;
};

TEST_F(BindTest, OverloadsAreChosenByTheArgumentsAndAMismatchNamesClassAndOperation) {
    // Fire() adds 1 and Fire(3) adds 3, which makes 4; the text overload adds nothing.
    ASSERT_EQ(Run("t = Turret.Spawn('t'); t:Fire(); t:Fire(3); label = t:Fire('go'); shots = t.shots"), "");
    EXPECT_EQ(Global<int>("shots"), 4);
    EXPECT_EQ(Global<std::string>("label"), "go!");
    // No overload takes a boolean. The message must name the arguments given as well as the lists
    // that would fit, so a script author can see the difference.
    const std::string refused = Run("t:Fire(true)");
    EXPECT_NE(refused.find("Turret.Fire: no parameter list takes (Turret, boolean)"), std::string::npos) << refused;
    EXPECT_NE(refused.find("(Turret, integer)"), std::string::npos) << refused;
    // 1.5 has no exact integer value, so it is refused instead of being cut to 1, and it is not
    // taken as text either.
    EXPECT_NE(Run("t:Fire(1.5)").find("Turret.Fire"), std::string::npos);
    EXPECT_NE(Run("t.nothing = 1").find("Turret has no writable member 'nothing'"), std::string::npos);
}

TEST_F(BindTest, MembersStaticsAndConstantsReadAndWrite) {
    ASSERT_EQ(Run("t = Turret.Spawn('t'); t.shots = 7; n = t.shots + Turret.MAX_SHOTS; sum = Turret.Sum({1, 2, 3})"), "");
    EXPECT_EQ(Global<int>("n"), 106);
    EXPECT_EQ(Global<int>("sum"), 6);
    // The Lua function crosses as a std::function and is called with 1, 2 and 3, so the last entry
    // is 30.
    ASSERT_EQ(Run("seen = {}; Turret.Each(3, function(i) seen[#seen + 1] = i * 10 end); count = #seen; last = seen[3]"), "");
    EXPECT_EQ(Global<int>("count"), 3);
    EXPECT_EQ(Global<int>("last"), 30);
}

TEST_F(BindTest, RecordsCrossAsTablesByFieldName) {
    // The input leaves out Name, which stays empty. Aim doubles Speed from 3 to 6. The id is read
    // before r.ID is overwritten, so it is still 4.
    ASSERT_EQ(Run("t = Turret.Spawn('t'); r = t:Aim({ ID = 4, Speed = 3, Direction = Vector3(0, 0, 1) }); "
                  "id, speed, z, name = r.ID, r.Speed, r.Direction.z, r.Name; r.ID = 9; fresh = ShotParam().Speed"),
              "");
    EXPECT_EQ(Global<int>("id"), 4);
    EXPECT_FLOAT_EQ(Global<float>("speed"), 6);
    EXPECT_FLOAT_EQ(Global<float>("z"), 1);
    EXPECT_EQ(Global<std::string>("name"), "");
    EXPECT_FLOAT_EQ(Global<float>("fresh"), 1);
    // A wrong field is named with its record, since the position of the argument would not tell
    // which field is at fault.
    const std::string wrong = Run("t:Aim({ Speed = 'fast' })");
    EXPECT_NE(wrong.find("ShotParam.Speed: expected number, got string"), std::string::npos) << wrong;
}

TEST_F(BindTest, NumbersThatDoNotFitAParameterAreRefusedNotWrapped) {
    ASSERT_EQ(Run("t = Turret.Spawn('t')"), "");
    // The values lie beyond the parameter type in different ways: -2^31 - 1 is one below the
    // lowest int, 1 << 32 would wrap to 0, 2^70 does not even fit 64 bits, NaN and infinity have
    // no integer value, and 1e39 is above the largest float. The cases also cover a field write, a
    // record field and a list entry.
    for (const char* chunk : {"t:Fire(3e12)", "t:Fire(1 << 40)", "t:Fire(-2^31 - 1)", "t:Fire(0/0)", "t:Fire(math.huge)",
                              "t:Fire(2^70)", "t.shots = 2^31", "t:Aim({ ID = 3e12 })", "Turret.Sum({ 1, 1 << 32 })",
                              "t:Power(1e39)"}) {
        EXPECT_NE(Run(chunk), "") << chunk;
    }
    // Still 0, so none of the refused calls reached Fire and the refused write stored nothing.
    ASSERT_EQ(Run("shots = t.shots"), "");
    EXPECT_EQ(Global<int>("shots"), 0);

    // The limits themselves must pass. In Lua 2^31 - 1 is a floating point number, but it has an
    // exact integer value and so fits an int. NaN and infinity are valid floats and reach Power
    // unchanged.
    ASSERT_EQ(Run("t.shots = 2^31 - 1; high = t.shots; t.shots = -2^31; low = t.shots; "
                  "power = t:Power(0/0); infinite = t:Power(math.huge)"),
              "");
    EXPECT_EQ(Global<int>("high"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(Global<int>("low"), -2147483647 - 1);
    EXPECT_TRUE(std::isnan(Global<float>("power")));
    EXPECT_TRUE(std::isinf(Global<float>("infinite")));
}

TEST_F(BindTest, VectorsAndQuaternionsComputeLikeTheEngine) {
    // Vector3.up * 2 adds 2 to y, which gives (1, 4, 3). A quarter turn about y takes forward to
    // right, up to rounding, hence the tolerance. The two equal vectors are separate values, so ==
    // has to compare components.
    ASSERT_EQ(Run("v = Vector3(1, 2, 3) + Vector3.up * 2; len = (v - v).magnitude; "
                  "turned = Quaternion.Euler(0, 90, 0) * Vector3.forward; same = Vector3(1, 2, 3) == Vector3(1, 2, 3); "
                  "text = tostring(Vector2(0.5, 2))"),
              "");
    EXPECT_EQ(Global<eng::Vector3>("v"), (eng::Vector3{1, 4, 3}));
    EXPECT_FLOAT_EQ(Global<float>("len"), 0);
    EXPECT_TRUE(eng::ApproxEqual(Global<eng::Vector3>("turned"), eng::Vector3::Right(), 1e-5f));
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_EQ(Global<std::string>("text"), "(0.5, 2)");
}

TEST_F(BindTest, EventsRunScriptListenersInOrderAndRemoveThemByFunction) {
    // Fire() raises 1 for both listeners, in the order they were added. Once a is removed, the
    // raise with 5 reaches b alone.
    ASSERT_EQ(Run("t = Turret.Spawn('t'); log = {}; "
                  "a = function(n) log[#log + 1] = 'a' .. n end; b = function(n) log[#log + 1] = 'b' .. n end; "
                  "t.onFire:AddListener(a); t.onFire:AddListener(b); t:Fire(); "
                  "removed = t.onFire:RemoveListener(a); t.onFire:Invoke(5); summary = table.concat(log, ',')"),
              "");
    EXPECT_EQ(Global<std::string>("summary"), "a1,b1,b5");
    EXPECT_TRUE(Global<bool>("removed"));
    // A native raise reaches the script listener too; a failing listener is reported and the raise goes on.
    ASSERT_EQ(Run("t.onFire:AddListener(function() error('listener broke') end); t.onFire:AddListener(b)"), "");
    Turret* turret = Global<Turret*>("t");
    // The second shot raises 2. The list is now b, the failing listener and b again, so b2 appears
    // twice with one report between them; adding the same function twice gives two calls.
    turret->Fire();
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("listener broke"), std::string::npos);
    EXPECT_EQ(Run("summary = table.concat(log, ',')"), "");
    EXPECT_EQ(Global<std::string>("summary"), "a1,b1,b5,b2,b2");

    // A listener that removes a later one during the raise: the removed one is not called any more.
    ASSERT_EQ(Run("u = Turret.Spawn('u'); order = {}\n"
                  "late = function() order[#order + 1] = 'late' end\n"
                  "u.onEmpty:AddListener(function() order[#order + 1] = 'early'; u.onEmpty:RemoveListener(late) end)\n"
                  "u.onEmpty:AddListener(late); u.onEmpty:Invoke(); u.onEmpty:Invoke()\n"
                  "summary = table.concat(order, ',')"),
              "");
    EXPECT_EQ(Global<std::string>("summary"), "early,early");
}

TEST_F(BindTest, ADestroyedObjectComparesAsNullAndIsAClearErrorWhenUsed) {
    // The event is fetched while the turret is alive, to check later that a kept event does not
    // outlive its owner unnoticed.
    ASSERT_EQ(Run("t = Turret.Spawn('t'); before = (t == null); evt = t.onFire"), "");
    EXPECT_FALSE(Global<bool>("before"));
    eng::Destroy(Global<Turret*>("t")->Owner());
    // The script looks at the object again only after a frame has passed since Destroy.
    StepFrames(1);
    ASSERT_EQ(Run("after = (t == null); nullish = IsNull and IsNull(t)"), "");
    EXPECT_TRUE(Global<bool>("after"));
    const std::string used = Run("t:Fire()");
    EXPECT_NE(used.find("Turret.Fire: argument 1 is a destroyed Turret"), std::string::npos) << used;
    // The event belongs to the destroyed turret, so raising it must give an error and not touch
    // the freed object.
    EXPECT_NE(Run("evt:Invoke(1)").find("destroyed"), std::string::npos);
}

TEST_F(BindTest, APatchReplacesTheOperationUntilRemoved) {
    ASSERT_EQ(Run("t = Turret.Spawn('t'); plain = t:Power(2)"), "");
    EXPECT_FLOAT_EQ(Global<float>("plain"), 20);
    // The patch gets the object as self and can read its bound fields: 5 + 2 gives 7, where the
    // native body would give 20.
    ASSERT_EQ(Run("Patch.Install('Turret', 'Power', function(self, scale) return self.shots + scale end); "
                  "t.shots = 5; patched = t:Power(2); installed = Patch.IsInstalled('Turret', 'Power')"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("patched"), 7);
    EXPECT_TRUE(Global<bool>("installed"));
    // Native callers get the replacement too.
    Turret* turret = Global<Turret*>("t");
    EXPECT_FLOAT_EQ(turret->Power(1), 6);
    ASSERT_EQ(Run("Patch.Install('Turret', 'Reset', function(self) self.shots = -1 end); t:Reset()"), "");
    EXPECT_EQ(turret->shots, -1);
    // Remove takes off the one patch and RemoveAll the Reset patch that is left. Reset then runs
    // its native body and sets shots from -1 to 0.
    ASSERT_EQ(Run("Patch.Remove('Turret', 'Power'); Patch.RemoveAll(); t:Reset(); restored = t:Power(2)"), "");
    EXPECT_FLOAT_EQ(Global<float>("restored"), 20);
    EXPECT_EQ(turret->shots, 0);
    EXPECT_NE(Run("Patch.Install('Turret', 'Nope', function() end)").find("Turret has no patchable operation 'Nope'"),
              std::string::npos);
}

TEST_F(BindTest, APatchThatFailsOrReturnsTheWrongTypeIsReportedAndGivesTheDefault) {
    ASSERT_EQ(Run("t = Turret.Spawn('t'); Patch.Install('Turret', 'Power', function() return 'strong' end)"), "");
    // A failed patch still counts as installed, so the result is the default 0 and not the native
    // 20.
    EXPECT_FLOAT_EQ(Global<Turret*>("t")->Power(2), 0);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("returned string where number was expected"), std::string::npos) << reported_[0];
}

TEST_F(BindTest, PatchesEndWithTheirEnvironment) {
    // Spawned from C++, so the turret does not depend on either script environment.
    Turret& turret = Spawn("t").AddComponent<Turret>();
    {
        // A second environment needs its own bindings; Turret can be bound again here because each
        // environment has its own registry. Its end at the closing brace must empty the shared
        // slot, or the next Power call would run into a closed Lua state.
        eng::bind::LuaEnv other(luaL_newstate());
        eng::bind::ClassBuilder<eng::Component>(other.Bindings(), "Component");
        eng::bind::ClassBuilder<Turret>(other.Bindings(), "Turret").Base<eng::Component>();
        ASSERT_FALSE(other.DoString("Patch.Install('Turret', 'Power', function() return 1 end)", "=other"));
        EXPECT_FLOAT_EQ(turret.Power(2), 1);
    }
    EXPECT_FALSE(kPatchPower.IsInstalled());
    EXPECT_FLOAT_EQ(turret.Power(2), 20);
}

TEST_F(BindTest, AnObjectCrossesAsItsMostDerivedBoundClass) {
    Download download;
    UnboundDownload unbound;
    unbound.id = 3;
    // The bindings made here capture objects local to the test, so Pick may be called only while
    // the test runs.
    eng::bind::ClassBuilder<Job>(env_.Bindings(), "Job")
        .Field("id", &Job::id)
        .StaticFunction("IdOf", [](const Job& job) { return job.id; })
        .StaticFunction("Pick", [&](bool bound) -> Job* { return bound ? static_cast<Job*>(&download) : &unbound; });
    eng::bind::ClassBuilder<Download>(env_.Bindings(), "Download").Base<Job>().Field("bytes", &Download::bytes);
    // Pick returns a Job pointer, yet the script can read bytes, so the object crossed as a
    // Download. Passing it back to IdOf goes the other way, to its Job part. Two crossings of one
    // object compare equal.
    ASSERT_EQ(Run("d = Job.Pick(true); bytes = d.bytes; d.id = 4; id = Job.IdOf(d); kind = tostring(d):match('%a+')\n"
                  "same = Job.Pick(true) == d; unboundId = Job.Pick(false).id"),
              "");
    EXPECT_EQ(Global<int>("bytes"), 512);
    // The write changed the native object itself; the script holds no copy.
    EXPECT_EQ(download.id, 4);
    EXPECT_EQ(Global<int>("id"), 4);
    EXPECT_EQ(Global<std::string>("kind"), "Download");
    EXPECT_TRUE(Global<bool>("same"));
    // A class scripts were never told about crosses as the bound class it was returned as.
    EXPECT_EQ(Global<int>("unboundId"), 3);
}

TEST_F(BindTest, AnEngineObjectSeesMembersBoundAfterItWasUsedAndNothingOfItsLookupTables) {
    eng::bind::ClassBuilder<Beacon> beacon(env_.Bindings(), "Beacon");
    beacon.Base<eng::Component>().Method("Level", [](Beacon&) { return 1; });
    eng::bind::ClassBuilder<BrightBeacon> bright(env_.Bindings(), "BrightBeacon");
    bright.Base<Beacon>();
    // Push leaves the object on top of the Lua stack, and lua_setglobal takes it off and names it
    // b.
    eng::bind::Convert<BrightBeacon*>::Push(env_.State(), &Spawn("b").AddComponent<BrightBeacon>());
    lua_setglobal(env_.State(), "b");
    // Level is used before the derived class has its own, so that anything the lookup remembers
    // would show as an outdated result later.
    ASSERT_EQ(Run("before = b:Level(); again = b:Level()"), "");
    EXPECT_EQ(Global<int>("before"), 1);
    EXPECT_EQ(Global<int>("again"), 1);

    // An operation of the derived class now hides the base one the object has used; a property and a
    // metamethod arrive as well.
    bright.Method("Level", [](BrightBeacon&) { return 2; })
        .Field("glow", &BrightBeacon::glow)
        .Operator("__call", [](BrightBeacon& object) { return object.glow * 10; });
    // Level now comes from BrightBeacon, and calling the object runs __call, which gives 3 * 10 =
    // 30.
    ASSERT_EQ(Run("after = b:Level(); glow = b.glow; size = b()"), "");
    EXPECT_EQ(Global<int>("after"), 2);
    EXPECT_EQ(Global<int>("glow"), 3);
    EXPECT_EQ(Global<int>("size"), 30);

    // The tables behind the lookup are no members, and reaching them through the metatables gives errors only.
    EXPECT_NE(Run("x = b.__index").find("BrightBeacon has no member '__index'"), std::string::npos);
    EXPECT_NE(Run("x = b.__gc").find("BrightBeacon has no member '__gc'"), std::string::npos);
    // Takes the lookup function out of the metatables and calls it on a number, which must end in
    // a script error.
    const std::string hacked = Run("getmetatable(getmetatable(b).__index).__index(5, 'Level')");
    EXPECT_NE(hacked.find("not an object"), std::string::npos) << hacked;
    // A long string is no object either (it has the length of a box but no block).
    const std::string refused = Run("b.Level(string.rep('x', 100))");
    EXPECT_NE(refused.find("no parameter list takes (string)"), std::string::npos) << refused;
}

TEST_F(BindTest, TextChunksOnly) {
    // string.dump gives compiled code; load refuses it and returns nil with a reason, so the chunk
    // itself still succeeds.
    ASSERT_EQ(Run("f, why = load(string.dump(function() end))"), "");
    EXPECT_NE(Global<std::string>("why").find("binary"), std::string::npos);
}

}  // namespace
using BindDeathTest = BindTest;

// The fixture has bound Turret already, so a second binding must fail even under another name. The
// suite's name ends in DeathTest, by which GoogleTest runs it ahead of ordinary suites.
TEST_F(BindDeathTest, BindingATypeTwiceEndsTheProcessSayingSo) {
    // In this style the test program is started again for the death check, which avoids forking in
    // the middle of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is a regular expression, so each plus sign is escaped, with the backslash doubled
    // for C++.
    EXPECT_DEATH(eng::bind::ClassBuilder<Turret>(env_.Bindings(), "Turret2"), "a C\\+\\+ type may be bound once");
}

}  // namespace thimbra
