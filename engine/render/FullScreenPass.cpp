/*
 * Keeps one shared table of pass functions, which Register fills and Find reads; a missing entry
 * comes back as null.
 */
#include "engine/render/FullScreenPass.h"

#include <map>
#include <vector>

namespace eng {
namespace {

// By shader name, then by pass index.
std::map<std::string, std::vector<PassFunction>, std::less<>>& Passes() {
    // Created on first use, so static initialisers elsewhere can register in whatever order they
    // run.
    static std::map<std::string, std::vector<PassFunction>, std::less<>> passes;
    return passes;
}

}  // namespace

void FullScreenPasses::Register(std::string shaderName, int pass, PassFunction function) {
    if (pass < 0) return;
    std::vector<PassFunction>& functions = Passes()[std::move(shaderName)];
    // Gaps hold null: registering pass 2 first makes three entries, with 0 and 1 null.
    if (functions.size() <= std::size_t(pass)) functions.resize(std::size_t(pass) + 1, nullptr);
    functions[std::size_t(pass)] = function;
}

PassFunction FullScreenPasses::Find(std::string_view shaderName, int pass) {
    const auto& passes = Passes();
    auto found = passes.find(shaderName);
    if (found == passes.end() || pass < 0 || std::size_t(pass) >= found->second.size()) return nullptr;
    return found->second[std::size_t(pass)];
}

}  // namespace eng
