#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace eng::bind {

class BindingRegistry;
struct ClassInfo;
struct Operation;

// The block of every userdata that stands for a bound object. Engine objects are checked by id before
// each use, so a script that keeps an object after it was destroyed gets an error instead of a dangling
// pointer. Values constructed by scripts live inside the userdata (owned) and end with it.
struct ObjectBox {
    static constexpr std::uint64_t kMagic = 0x7468696d62726121;  // tells our boxes from other userdata
    std::uint64_t magic = kMagic;
    const ClassInfo* info = nullptr;
    void* pointer = nullptr;   // the object, as info's type
    eng::ObjectId id;          // engine objects only
    bool engineObject = false;
    bool owned = false;
    // A pointer into an engine object (an event member): valid while that object lives.
    bool checkOwner = false;
    eng::ObjectId owner;
};

// Everything the bridge knows about one bound class. Records (plain field bags) cross as tables.
struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;              // this type's pointer to the base's
    void* (*fromObject)(eng::Object*) = nullptr;   // engine objects: dynamic cast from the root type
    eng::Object* (*toObject)(void*) = nullptr;     // engine objects: to the root type
    // Other polymorphic classes: the object's own type and its whole object (as that type's pointer).
    std::type_index (*dynamicType)(void*) = nullptr;
    void* (*toMostDerived)(void*) = nullptr;
    void (*destroy)(void*) = nullptr;              // owned values
    void (*pushDefault)(lua_State*) = nullptr;     // values and records: pushes a default-constructed one
    std::size_t size = 0;                          // owned values
    bool isRecord = false;
    int membersRef = LUA_NOREF;   // table: name -> function (instance operations)
    int gettersRef = LUA_NOREF;   // table: name -> getter
    int settersRef = LUA_NOREF;   // table: name -> setter
    int metatableRef = LUA_NOREF; // userdata metatable
    int classTableRef = LUA_NOREF;
    // Records: one converter per field.
    struct RecordField {
        std::string name;
        void (*push)(lua_State*, const void* record, const void* member);
        bool (*fits)(lua_State*, int index);
        std::string (*typeName)(const BindingRegistry&);
        void (*read)(lua_State*, int index, void* record, const void* member);
        std::shared_ptr<void> member;
    };
    std::vector<RecordField> recordFields;
};

// The binding state of one Lua environment: classes by C++ type and by name, operations (owned here so
// that closures can point at them), and the listener bookkeeping of events. Reached from the lua_State
// through its extra space.
class BindingRegistry {
public:
    explicit BindingRegistry(lua_State* state);
    ~BindingRegistry();
    BindingRegistry(const BindingRegistry&) = delete;
    BindingRegistry& operator=(const BindingRegistry&) = delete;

    static BindingRegistry& Of(lua_State* state);

    lua_State* State() const { return state_; }
    // Unique per registry ever made (addresses may be reused), for per-type caches.
    std::uint64_t Serial() const { return serial_; }
    ClassInfo& AddClass(std::string name, std::type_index type);
    const ClassInfo* Find(std::type_index type) const;
    const ClassInfo* Find(std::string_view name) const;
    // The script names of every registered class.
    std::vector<std::string> ClassNames() const;
    Operation& AddOperation(std::string className, std::string name);

    // Pushes the userdata of an engine object (one per live object, so it works as a table key) or a
    // new box for a plain pointer, as the object's most derived bound class whatever `staticInfo` says.
    // Null pushes nil. An engine object's box has a metatable of its own (a copy of its class's) whose
    // `__index` is a table: the bound operations found once are kept there, so that the VM finds them again
    // without calling into native code; what is not there yet (a property, an unknown name) is looked up in
    // the class as for every other box.
    // All stack work is on `state`, the thread that runs (a script routine runs on its own coroutine thread).
    void PushObject(lua_State* state, const ClassInfo& staticInfo, void* pointer);
    // Pushes a box for a part of an engine object (valid while the object lives).
    void PushPart(lua_State* state, const ClassInfo& info, void* pointer, const eng::Object& owner);
    // Pushes a new owned box and returns its storage (the caller constructs the value there).
    void* PushOwned(lua_State* state, const ClassInfo& info);

    // The box at the index if it holds a live object of the type (or a derived one), converted to it.
    static void* ToPointer(lua_State* state, int index, const ClassInfo& wanted);
    // The box at the index, or null when the value is not one of ours (any Lua value may be asked about).
    static ObjectBox* ToBox(lua_State* state, int index);
    static bool IsAlive(const ObjectBox& box);
    // Whether the value stands for "no object": nil, the null value, or a destroyed object.
    static bool IsNullValue(lua_State* state, int index);

    // Listener ids that a script function was added under, per event (for RemoveListener(function)).
    struct ListenerRecord {
        std::weak_ptr<void> function;  // the ScriptFunction's holder, expired when the event dropped it
        std::uint64_t id;
    };
    std::vector<ListenerRecord>& ListenersOf(const void* event) { return listeners_[event]; }

    // Engine objects carry a metatable of their own whose member lookup is a plain table (see PushObject):
    // the bound members found there are kept for the next lookup. A class that gains a member or a base
    // after objects were pushed calls this, so that every lookup is made afresh.
    void ForgetMemberCaches();

private:
    void CreateNullValue();
    void CreateObjectCache();
    void CreateMemberCaches();
    // Gives the engine object's box on top of the stack its own metatable and member cache.
    void SetObjectMetatable(lua_State* state, const ClassInfo& info);

    lua_State* state_;
    std::uint64_t serial_;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    std::unordered_map<std::string, ClassInfo*> byName_;
    std::vector<std::unique_ptr<Operation>> operations_;
    std::unordered_map<const void*, std::vector<ListenerRecord>> listeners_;
    int objectCacheRef_ = LUA_NOREF;
    int memberCacheMetatableRef_ = LUA_NOREF;  // shared by the member caches: misses go to the bound members
    int memberCachesRef_ = LUA_NOREF;          // weak-keyed set of every member cache, for ForgetMemberCaches
    bool memberCachesMade_ = false;
};

// A type name for error texts: "number", "string", "nil", or a bound class name.
std::string DescribeValue(lua_State* state, int index);

}  // namespace eng::bind
