/*
 * Collects named binders in one static list and runs them, after the built-in ones, on each
 * registry given to ApplyAll. Add changes only the list, so a registry filled earlier gains
 * nothing from it.
 */
#include "src/scripting/ScriptBindings.h"

#include <utility>
#include <vector>

#include "src/scripting/BattleBindings.h"
#include "src/scripting/EngineBindings.h"
#include "src/scripting/LaunchBindings.h"
#include "src/scripting/NetBindings.h"
#include "src/scripting/ResourceBindings.h"
#include "src/scripting/bind/MathBindings.h"

namespace thimbra {

namespace {

std::vector<std::pair<std::string, ScriptBindings::Binder>>& Binders() {
    static std::vector<std::pair<std::string, ScriptBindings::Binder>> binders;
    return binders;
}

}  // namespace

void ScriptBindings::Add(const std::string& name, Binder binder) {
    for (auto& [existing, added] : Binders()) {
        if (existing == name) {
            // Replacing keeps the original position: after adding a, b and then a again, the order
            // is still a, b.
            added = std::move(binder);
            return;
        }
    }
    Binders().emplace_back(name, std::move(binder));
}

void ScriptBindings::ApplyAll(bind::BindingRegistry& registry) {
    bind::BindMath(registry);
    BindEngine(registry);
    BindBattleVocabulary(registry);
    BindScriptHost(registry);
    BindLaunch(registry);
    BindResources(registry);
    BindNet(registry);
    for (const auto& [name, binder] : Binders()) binder(registry);
}

}  // namespace thimbra
