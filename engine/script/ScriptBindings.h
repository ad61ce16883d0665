#pragma once

#include <functional>
#include <string>

#include "engine/script/BindingRegistry.h"

namespace eng::bind {

// The binding surface that every new Lua environment gets: the math values, then whatever each layer added
// for its own classes. A layer adds its classes once at start-up (before the first environment is made),
// from a file beside them:
//   ScriptBindings::Add("bullets", [](BindingRegistry& r) { ClassBuilder<BulletScript>(r, "BulletScript")...; });
// Base classes must be added before the classes derived from them.
class ScriptBindings {
public:
    using Binder = std::function<void(BindingRegistry&)>;

    // Adds (or, under a name used before, replaces in its place) a layer's registrations.
    static void Add(const std::string& name, Binder binder);
    // Registers everything into a new environment: the math values first, then the added binders in the
    // order they were added.
    static void ApplyAll(BindingRegistry& registry);
};

}  // namespace eng::bind
