#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <span>
#include <set>
#include <string>
#include <string_view>

#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "src/scripting/ScriptSurface.h"

namespace thimbra {
namespace {

using namespace std::string_view_literals;

// Classes built by a subsystem that has not landed yet: the battle scene root with its rooms, NPCs, drops and
// effect movers; the HUD overlays; the render post effects and screen adapters. The check skips them and
// reports them. Delete an entry as soon as its subsystem lands.
const std::set<std::string_view> kNotLandedYet = {
};

// Gaps of the landed subsystems that are still open: nothing binds these yet (MessageName, AudioMixerScript,
// AimLineScript, scene loading, renderers and materials) or their operations have no patch slots yet. The
// check skips and reports them as well; close a gap, then delete its entry.
const std::set<std::string_view> kStillOpen = {
    "SceneLoader"sv,
};

// Names of `wanted` that fail `present`, split into those still waiting for their subsystem and real gaps.
struct Missing {
    std::string gaps;
    std::string waiting;
    std::string open;
};

template <class Present>
Missing FindMissing(std::span<const std::string_view> wanted, Present present) {
    Missing missing;
    for (const std::string_view name : wanted) {
        if (present(name)) continue;
        std::string& list = kNotLandedYet.contains(name) ? missing.waiting
                            : kStillOpen.contains(name)  ? missing.open
                                                         : missing.gaps;
        list += std::string(name) + " ";
    }
    return missing;
}

void ReportWaiting(const char* what, const Missing& missing) {
    if (!missing.waiting.empty()) std::cout << what << " not landed yet (skipped): " << missing.waiting << "\n";
    if (!missing.open.empty()) std::cout << what << " still open (skipped): " << missing.open << "\n";
}

// A fresh environment of the host's whole surface, checked against the surface table. This executable links
// what the host links for its scripts (the launch library), so a slot that the host would not link is
// missing here too.
class ScriptSurfaceTest : public ::testing::Test {
protected:
    ScriptSurfaceTest() {
        SetUpGameScripting();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
    }

    bool Registered(std::string_view name) { return env_.Bindings().Find(name) != nullptr; }

    eng::bind::LuaEnv env_{luaL_newstate()};
};

TEST_F(ScriptSurfaceTest, EveryExposedClassAndEventTypeIsRegistered) {
    const auto registered = [this](std::string_view name) { return Registered(name); };
    const Missing classes = FindMissing(ScriptSurface::ExposedClasses(), registered);
    const Missing events = FindMissing(ScriptSurface::EventTypes(), registered);
    ReportWaiting("exposed classes", classes);
    EXPECT_EQ(classes.gaps, "") << "exposed classes that no subsystem registers";
    EXPECT_EQ(events.gaps + events.waiting + events.open, "") << "event types that are not registered";
}

TEST_F(ScriptSurfaceTest, EveryPatchableClassHasPatchSlots) {
    const Missing classes = FindMissing(ScriptSurface::PatchableClasses(), [](std::string_view name) {
        return !eng::bind::PatchRegistry::Instance().OperationsOf(name).empty();
    });
    ReportWaiting("patchable classes", classes);
    EXPECT_EQ(classes.gaps, "") << "patchable classes without patch slots";
}

TEST_F(ScriptSurfaceTest, NothingIsPatchableOrAnEventTypeBeyondTheTable) {
    const auto patchable = ScriptSurface::PatchableClasses();
    std::string extraPatchable;
    for (const std::string& name : eng::bind::PatchRegistry::Instance().ClassNames()) {
        if (std::ranges::find(patchable, name) == patchable.end()) extraPatchable += name + " ";
    }
    EXPECT_EQ(extraPatchable, "") << "classes with patch slots that the surface table does not list";

    const auto events = ScriptSurface::EventTypes();
    std::string extraEvents;
    for (const std::string& name : env_.Bindings().ClassNames()) {
        if (name.starts_with("Event(") && std::ranges::find(events, name) == events.end()) extraEvents += name + " ";
    }
    EXPECT_EQ(extraEvents, "") << "event types that the surface table does not list";
}

}  // namespace
}  // namespace thimbra
