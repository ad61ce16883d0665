/*
 * Keeps an index from "Class.Operation" keys to live patch slots, and gives Lua functions that
 * swap script replacements in and out through it. Each slot enters itself in the registry when
 * constructed and leaves it when destroyed, so the registry holds plain pointers and owns nothing.
 * Script calls look up the slots by name and then act on every match, while closing an environment
 * walks the whole index by Lua state.
 */
#include "engine/script/PatchSlot.h"

#include <lua.hpp>

#include <algorithm>

#include "engine/script/ScriptFunction.h"

namespace eng::bind {

namespace {

// BulletScript and Stop give "BulletScript.Stop", the one form used both to store and to look up.
std::string KeyOf(std::string_view className, std::string_view operationName) {
    return std::string(className) + "." + std::string(operationName);
}

// Reads script arguments 1 and 2. An unknown name raises a Lua error, which does not return, so
// callers get at least one slot.
std::vector<PatchSlot*> CheckedSlots(lua_State* state, const char* action) {
    const char* className = luaL_checkstring(state, 1);
    const char* operationName = luaL_checkstring(state, 2);
    std::vector<PatchSlot*> slots = PatchRegistry::Instance().Find(className, operationName);
    if (slots.empty()) {
        luaL_error(state, "Patch.%s: %s has no patchable operation '%s'", action, className, operationName);
    }
    return slots;
}

int Install(lua_State* state) {
    luaL_checktype(state, 3, LUA_TFUNCTION);
    const FunctionRef replacement(state, 3);
    for (PatchSlot* slot : CheckedSlots(state, "Install")) slot->Install(replacement);
    return 0;
}

int Remove(lua_State* state) {
    for (PatchSlot* slot : CheckedSlots(state, "Remove")) slot->Remove();
    return 0;
}

int RemoveAll(lua_State* state) {
    PatchRegistry::Instance().RemoveAll(state);
    return 0;
}

int IsInstalled(lua_State* state) {
    const std::vector<PatchSlot*> slots = CheckedSlots(state, "IsInstalled");
    // One patched slot among several of the same name is enough for true.
    lua_pushboolean(state, std::any_of(slots.begin(), slots.end(), [](const PatchSlot* slot) { return slot->IsInstalled(); }));
    return 1;
}

int Operations(lua_State* state) {
    const std::vector<std::string> names = PatchRegistry::Instance().OperationsOf(luaL_checkstring(state, 1));
    lua_createtable(state, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushstring(state, names[i].c_str());
        // Lua lists start at 1, so names[0] lands at key 1. The call pops the string and leaves
        // the table on top for the next round.
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

}  // namespace

PatchSlot::PatchSlot(std::string className, std::string operationName)
    : className_(std::move(className)), operationName_(std::move(operationName)) {
    // The first slot built creates the registry inside its own constructor, so for static slots
    // the registry is destroyed after them and the destructor can still reach it.
    PatchRegistry::Instance().Add(*this);
}

PatchSlot::~PatchSlot() { PatchRegistry::Instance().Remove(*this); }

// The flag is stored last with release, pairing with the acquire load in Run: a thread that sees
// it set also sees the installer id. Installing over an earlier replacement drops that one.
void PatchSlot::Install(FunctionRef replacement) {
    replacement_ = std::make_unique<ScriptRef>(std::move(replacement));
    installer_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    installed_.store(true, std::memory_order_release);
}

// The flag goes first, so that a thread that still saw it set finds another installer and runs the body.
void PatchSlot::Remove() {
    installed_.store(false, std::memory_order_release);
    installer_.store(std::thread::id(), std::memory_order_relaxed);
    replacement_.reset();
}

lua_State* PatchSlot::InstalledBy() const { return replacement_ ? replacement_->State() : nullptr; }

ScriptRef PatchSlot::Replacement() const { return replacement_ ? *replacement_ : ScriptRef(); }

PatchRegistry& PatchRegistry::Instance() {
    static PatchRegistry registry;
    return registry;
}

// A multimap keeps slots with equal keys side by side instead of rejecting the second.
void PatchRegistry::Add(PatchSlot& slot) { slots_.emplace(KeyOf(slot.ClassName(), slot.OperationName()), &slot); }

void PatchRegistry::Remove(PatchSlot& slot) {
    std::erase_if(slots_, [&slot](const auto& entry) { return entry.second == &slot; });
}

std::vector<PatchSlot*> PatchRegistry::Find(std::string_view className, std::string_view operationName) const {
    std::vector<PatchSlot*> found;
    const auto [first, last] = slots_.equal_range(KeyOf(className, operationName));
    for (auto entry = first; entry != last; ++entry) found.push_back(entry->second);
    return found;
}

std::vector<std::string> PatchRegistry::OperationsOf(std::string_view className) const {
    std::vector<std::string> names;
    // Slots sharing an operation have equal keys and so are neighbours in the sorted map;
    // comparing with the last name is enough to list it once.
    for (const auto& [key, slot] : slots_) {
        if (slot->ClassName() == className && (names.empty() || names.back() != slot->OperationName())) {
            names.push_back(slot->OperationName());
        }
    }
    return names;
}

std::vector<std::string> PatchRegistry::ClassNames() const {
    std::vector<std::string> names;
    for (const auto& [key, slot] : slots_) {
        if (names.empty() || names.back() != slot->ClassName()) names.push_back(slot->ClassName());
    }
    return names;
}

void PatchRegistry::RemoveAll(lua_State* state) {
    for (const auto& [key, slot] : slots_) {
        // An unpatched slot reports nullptr and is passed over. Removing a patch leaves the slot
        // registered, so the iteration stays valid.
        if (slot->InstalledBy() == state) slot->Remove();
    }
}

void InstallPatchTable(lua_State* state) {
    const luaL_Reg functions[] = {{"Install", &Install},         {"Remove", &Remove},
                                  {"RemoveAll", &RemoveAll},     {"IsInstalled", &IsInstalled},
                                  {"Operations", &Operations},   {nullptr, nullptr}};
    luaL_newlib(state, functions);
    lua_setglobal(state, "Patch");
}

}  // namespace eng::bind
