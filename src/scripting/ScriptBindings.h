#pragma once

#include <functional>
#include <string>

#include "src/scripting/bind/BindingRegistry.h"

namespace thimbra {

// The whole binding surface that every new Lua environment gets: vectors and the other math values, the
// engine surface, the script host's own classes, the launch helpers, the resource system, networking and
// logging, and whatever the other subsystems add. A subsystem adds
// its classes once at start-up (before the first environment is made):
//   ScriptBindings::Add("battle", [](bind::BindingRegistry& r) { bind::ClassBuilder<BulletScript>(r, "BulletScript")...; });
class ScriptBindings {
public:
    using Binder = std::function<void(bind::BindingRegistry&)>;

    // Adds (or, under a name used before, replaces) a subsystem's registrations.
    static void Add(const std::string& name, Binder binder);
    // Registers everything into a new environment: the built-in surface first, then the added binders in
    // the order they were added.
    static void ApplyAll(bind::BindingRegistry& registry);
};

// The script host's own classes: LuaManager, LuaUpdater, the environment handle, the event bus and LuaHelper.
void BindScriptHost(bind::BindingRegistry& registry);

}  // namespace thimbra
