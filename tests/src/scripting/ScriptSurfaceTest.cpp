#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "engine/script/LuaEnv.h"
#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "src/scripting/ScriptSurface.h"

namespace thimbra {
namespace {

// The names of `wanted` that fail `present`, each followed by a space.
template <class Present>
std::string FindMissing(std::span<const std::string_view> wanted, Present present) {
    std::string missing;
    for (const std::string_view name : wanted) {
        if (!present(name)) missing += std::string(name) + " ";
    }
    return missing;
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
    EXPECT_EQ(FindMissing(ScriptSurface::ExposedClasses(), registered), "") << "exposed classes that no subsystem registers";
    EXPECT_EQ(FindMissing(ScriptSurface::EventTypes(), registered), "") << "event types that are not registered";
}

TEST_F(ScriptSurfaceTest, EveryPatchableClassHasPatchSlots) {
    const std::string missing = FindMissing(ScriptSurface::PatchableClasses(), [](std::string_view name) {
        return !eng::bind::PatchRegistry::Instance().OperationsOf(name).empty();
    });
    EXPECT_EQ(missing, "") << "patchable classes without patch slots";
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
