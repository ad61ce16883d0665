#pragma once

#include <span>
#include <string_view>

namespace thimbra {

// The one table of what the game scripts may reach: the classes and event types registered in every script
// environment, and the classes whose operations a script may replace (Patch.Install). Each subsystem binds
// its own classes beside them; this table is the list they are held to (the surface test checks a fresh
// environment of the running host against it, both ways).
struct ScriptSurface {
    // Exposed classes, by their script names.
    static std::span<const std::string_view> ExposedClasses();
    // Event types, by the names the binding layer gives them ("Event(int, int)"): one per argument list.
    static std::span<const std::string_view> EventTypes();
    // Classes with a patch slot on their operations.
    static std::span<const std::string_view> PatchableClasses();
};

}  // namespace thimbra
