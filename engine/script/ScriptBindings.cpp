/*
 * Collects named binder functions in one process-wide list and replays them, after the math
 * values, into each registry handed in.
 */
#include "engine/script/ScriptBindings.h"

#include <utility>
#include <vector>

#include "engine/script/MathBindings.h"

namespace eng::bind {

namespace {

std::vector<std::pair<std::string, ScriptBindings::Binder>>& Binders() {
    static std::vector<std::pair<std::string, ScriptBindings::Binder>> binders;
    return binders;
}

}  // namespace

void ScriptBindings::Add(const std::string& name, Binder binder) {
    // A reused name keeps its old position, so a replaced base class binder still runs before
    // those of its derived classes.
    for (auto& [existing, added] : Binders()) {
        if (existing == name) {
            added = std::move(binder);
            return;
        }
    }
    Binders().emplace_back(name, std::move(binder));
}

void ScriptBindings::ApplyAll(bind::BindingRegistry& registry) {
    bind::BindMath(registry);
    for (const auto& [name, binder] : Binders()) binder(registry);
}

}  // namespace eng::bind
