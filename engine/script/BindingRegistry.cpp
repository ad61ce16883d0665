/*
 * Carries C++ objects into Lua as userdata boxes and finds their members again when a script
 * touches them. AddClass makes a class's tables of operations, getters and setters plus a
 * metatable; the Push methods give a new box that metatable or, for an engine object, a copy of
 * it. A script's read or write then enters the metamethods here, which walk from the box's class
 * through its bases. ToBox recognises a box on the stack, and IsAlive tells by id whether its
 * engine object still exists. The constructor prepares the null value and the weak tables before
 * any class is added.
 */
#include "engine/script/BindingRegistry.h"

#include <cstddef>
#include <new>
#include <string_view>

#include "engine/assert/Assert.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/Operation.h"

namespace eng::bind {

namespace {

// Only the address matters: it is the registry key under which the null value is kept.
const char kNullValue = 0;

// Owned values sit right after the box, aligned for any type.
constexpr std::size_t kStorageOffset =
    (sizeof(ObjectBox) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// Engine objects are compared by their root pointer, so boxes of one object under different
// classes are equal even where a base sits at another address. Destroyed objects and the null
// value both give nullptr.
const void* Identity(const ObjectBox& box) {
    if (!box.info || !BindingRegistry::IsAlive(box)) return nullptr;
    return box.engineObject ? static_cast<const void*>(box.info->toObject(box.pointer)) : box.pointer;
}

// The key of a member cache's own box (a light userdata no script can make).
const char kCachedBox = 0;

// Reads member `key` (at keyIndex) of the box at boxIndex: an operation, or the value of a property, the
// classes walked from the box's own to its bases, each class's operations before its properties. An
// operation found is also stored in the member cache at cacheIndex, when there is one (0: none).
int ReadMember(lua_State* state, int boxIndex, int keyIndex, const ObjectBox& box, int cacheIndex) {
    // With Derived over Base the order is Derived's operations, Derived's getters, Base's
    // operations, Base's getters, so a derived property hides a base operation of the same name.
    for (const ClassInfo* info = box.info; info; info = info->base) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, info->membersRef);
        lua_pushvalue(state, keyIndex);
        if (lua_rawget(state, -2) != LUA_TNIL) {
            if (cacheIndex != 0) {
                lua_pushvalue(state, keyIndex);
                lua_pushvalue(state, -2);
                lua_rawset(state, cacheIndex);
            }
            return 1;
        }
        lua_pop(state, 2);
        lua_rawgeti(state, LUA_REGISTRYINDEX, info->gettersRef);
        lua_pushvalue(state, keyIndex);
        if (lua_rawget(state, -2) != LUA_TNIL) {
            // A property's value may change between reads, so its getter runs each time and
            // nothing goes into the cache.
            lua_pushvalue(state, boxIndex);
            lua_call(state, 1, 1);
            return 1;
        }
        lua_pop(state, 2);
    }
    return luaL_error(state, "%s has no member '%s'", box.info->name.c_str(), luaL_tolstring(state, keyIndex, nullptr));
}

int BoxIndex(lua_State* state) {
    ObjectBox* box = BindingRegistry::ToBox(state, 1);
    if (!box->info) return luaL_error(state, "attempt to read '%s' of null", luaL_tolstring(state, 2, nullptr));
    return ReadMember(state, 1, 2, *box, 0);
}

// `__index` of a member cache: (cache, key) for a key the cache does not hold yet.
int CacheMiss(lua_State* state) {
    const ObjectBox* box = nullptr;
    if (lua_type(state, 1) == LUA_TTABLE) {
        // Lua hands `__index` the cache table and not the userdata, so the box is fetched from the
        // cache's own entry.
        lua_rawgetp(state, 1, &kCachedBox);
        box = BindingRegistry::ToBox(state, -1);
    }
    if (!box || !box->info) return luaL_error(state, "attempt to read '%s' of something that is not an object",
                                              luaL_tolstring(state, 2, nullptr));
    // The box was pushed last, so the top is its absolute index: with the cache at 1 and the key
    // at 2, it is 3.
    return ReadMember(state, lua_gettop(state), 2, *box, 1);
}

// Copies the class's metamethods, all but `__index`, into the table on top of the stack.
void CopyMetamethods(lua_State* state, const ClassInfo& info) {
    const int target = lua_absindex(state, -1);
    lua_rawgeti(state, LUA_REGISTRYINDEX, info.metatableRef);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // The type is tested first because lua_tostring would turn a number key into a string in
        // place and confuse lua_next. `__index` is left out since on an engine object's box it is
        // the member cache.
        if (lua_type(state, -2) == LUA_TSTRING && std::string_view(lua_tostring(state, -2)) == "__index") {
            lua_pop(state, 1);
            continue;
        }
        // The key is doubled, giving key, key, value: the raw set takes the upper two and leaves
        // one key for lua_next.
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, target);
    }
    lua_pop(state, 1);
}

// Empties the member cache on top of the stack, all but its box.
void ClearMemberCache(lua_State* state) {
    const int cache = lua_absindex(state, -1);
    lua_pushnil(state);
    while (lua_next(state, cache) != 0) {
        lua_pop(state, 1);
        // The box entry must survive, or CacheMiss could not tell whose member is asked for.
        if (lua_touserdata(state, -1) == &kCachedBox && lua_type(state, -1) == LUA_TLIGHTUSERDATA) continue;
        lua_pushvalue(state, -1);
        lua_pushnil(state);
        lua_rawset(state, cache);
    }
}

int BoxNewIndex(lua_State* state) {
    ObjectBox* box = BindingRegistry::ToBox(state, 1);
    const char* key = lua_tostring(state, 2);
    if (!box->info) return luaL_error(state, "attempt to write '%s' of null", key ? key : "?");
    for (const ClassInfo* info = box->info; info; info = info->base) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, info->settersRef);
        lua_pushvalue(state, 2);
        if (lua_rawget(state, -2) != LUA_TNIL) {
            lua_pushvalue(state, 1);
            lua_pushvalue(state, 3);
            lua_call(state, 2, 0);
            return 0;
        }
        lua_pop(state, 2);
    }
    return luaL_error(state, "%s has no writable member '%s'", box->info->name.c_str(), key ? key : "?");
}

// Two values are equal when they stand for the same object; every destroyed object equals null.
int BoxEqual(lua_State* state) {
    const ObjectBox* a = BindingRegistry::ToBox(state, 1);
    const ObjectBox* b = BindingRegistry::ToBox(state, 2);
    // Lua calls `__eq` only for two userdata or two tables, so a destroyed object equals `null`
    // but never `nil`.
    lua_pushboolean(state, a && b && Identity(*a) == Identity(*b));
    return 1;
}

int BoxCollect(lua_State* state) {
    ObjectBox* box = BindingRegistry::ToBox(state, 1);
    // The null value has no info, but it is not owned either, so the test stops before info is
    // read. Engine objects, parts and plain pointers are not destroyed here.
    if (box && box->owned && box->info->destroy) {
        box->info->destroy(box->pointer);
        box->owned = false;
    }
    return 0;
}

int BoxToString(lua_State* state) {
    const ObjectBox* box = BindingRegistry::ToBox(state, 1);
    if (!Identity(*box)) {
        lua_pushliteral(state, "null");
    } else {
        lua_pushfstring(state, "%s: %p", box->info->name.c_str(), Identity(*box));
    }
    return 1;
}

int NewTableRef(lua_State* state) {
    lua_newtable(state);
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

void SetBoxMetamethods(lua_State* state) {
    const luaL_Reg methods[] = {{"__index", &BoxIndex},   {"__newindex", &BoxNewIndex}, {"__eq", &BoxEqual},
                                {"__gc", &BoxCollect},    {"__tostring", &BoxToString}, {nullptr, nullptr}};
    luaL_setfuncs(state, methods, 0);
}

}  // namespace

BindingRegistry::BindingRegistry(lua_State* state) : state_(state) {
    static std::uint64_t nextSerial = 1;
    serial_ = nextSerial++;
    CreateNullValue();
    CreateObjectCache();
    CreateMemberCaches();
}

// Defined here because the header only declares Operation, and destroying the owned operations
// needs its full type.
BindingRegistry::~BindingRegistry() = default;

BindingRegistry& BindingRegistry::Of(lua_State* state) { return LuaEnv::Of(state).Bindings(); }

void BindingRegistry::CreateNullValue() {
    auto* box = static_cast<ObjectBox*>(lua_newuserdata(state_, sizeof(ObjectBox)));
    // A default box has the magic number but no info, which is how the metamethods recognise null
    // and report reads and writes on it.
    new (box) ObjectBox{};
    lua_newtable(state_);
    SetBoxMetamethods(state_);
    lua_setmetatable(state_, -2);
    lua_pushvalue(state_, -1);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kNullValue);
    lua_setglobal(state_, "null");
}

void BindingRegistry::CreateObjectCache() {
    lua_newtable(state_);
    lua_createtable(state_, 0, 1);
    // Weak values let an unused box be collected; the cache alone never keeps one alive.
    lua_pushliteral(state_, "v");
    lua_setfield(state_, -2, "__mode");
    lua_setmetatable(state_, -2);
    objectCacheRef_ = luaL_ref(state_, LUA_REGISTRYINDEX);
}

void BindingRegistry::CreateMemberCaches() {
    lua_createtable(state_, 0, 1);
    lua_pushcfunction(state_, &CacheMiss);
    lua_setfield(state_, -2, "__index");
    memberCacheMetatableRef_ = luaL_ref(state_, LUA_REGISTRYINDEX);
    lua_newtable(state_);
    lua_createtable(state_, 0, 1);
    // Each cache holds its box strongly, so with strong keys this set would keep every engine
    // object's box until the environment closes.
    lua_pushliteral(state_, "k");
    lua_setfield(state_, -2, "__mode");
    lua_setmetatable(state_, -2);
    memberCachesRef_ = luaL_ref(state_, LUA_REGISTRYINDEX);
}

// Each engine object's box needs its own cache, because `__index` as a table gives CacheMiss no
// other way to find the box. The box must be on top of the stack and stays there.
void BindingRegistry::SetObjectMetatable(lua_State* state, const ClassInfo& info) {
    const int box = lua_absindex(state, -1);
    lua_createtable(state, 0, 8);
    // Copied before lua_setmetatable, because Lua marks a userdata for finalisation only if `__gc`
    // is present when the metatable is set.
    CopyMetamethods(state, info);
    lua_pushliteral(state, "__index");
    lua_createtable(state, 0, 4);
    lua_pushvalue(state, box);
    lua_rawsetp(state, -2, &kCachedBox);
    lua_rawgeti(state, LUA_REGISTRYINDEX, memberCacheMetatableRef_);
    lua_setmetatable(state, -2);
    lua_rawgeti(state, LUA_REGISTRYINDEX, memberCachesRef_);
    lua_pushvalue(state, -2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    lua_rawset(state, -3);
    lua_setmetatable(state, box);
    memberCachesMade_ = true;
}

void BindingRegistry::ForgetMemberCaches() {
    // Classes bound before the first engine object is pushed have nothing to forget.
    if (!memberCachesMade_) return;
    lua_rawgeti(state_, LUA_REGISTRYINDEX, memberCachesRef_);
    lua_pushnil(state_);
    while (lua_next(state_, -2) != 0) {
        // Drops the value and keeps the cache, which is both the table to empty and the key for
        // the next lua_next.
        lua_pop(state_, 1);
        ClearMemberCache(state_);
        // The class may have gained metamethods too: the box's metatable copies them again.
        lua_rawgetp(state_, -1, &kCachedBox);
        if (const ObjectBox* box = ToBox(state_, -1); box && box->info && lua_getmetatable(state_, -1)) {
            CopyMetamethods(state_, *box->info);
            lua_pop(state_, 1);
        }
        lua_pop(state_, 1);
    }
    lua_pop(state_, 1);
}

ClassInfo& BindingRegistry::AddClass(std::string name, std::type_index type) {
    ENG_ASSERT(!byType_.contains(type), "BindingRegistry::AddClass: a C++ type may be bound once per environment");
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    info->membersRef = NewTableRef(state_);
    info->gettersRef = NewTableRef(state_);
    info->settersRef = NewTableRef(state_);
    lua_newtable(state_);
    SetBoxMetamethods(state_);
    info->metatableRef = luaL_ref(state_, LUA_REGISTRYINDEX);
    // The ClassInfo keeps its heap address through the move below and while classes_ grows, which
    // the boxes and both lookup maps rely on.
    ClassInfo& added = *info;
    byType_[type] = &added;
    // A later class of the same name takes over the lookup by name; the lookup by type still finds
    // both.
    byName_[added.name] = &added;
    classes_.push_back(std::move(info));
    return added;
}

const ClassInfo* BindingRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const ClassInfo* BindingRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

std::vector<std::string> BindingRegistry::ClassNames() const {
    std::vector<std::string> names;
    names.reserve(classes_.size());
    for (const auto& info : classes_) names.push_back(info->name);
    return names;
}

Operation& BindingRegistry::AddOperation(std::string className, std::string name) {
    operations_.push_back(std::make_unique<Operation>());
    Operation& operation = *operations_.back();
    operation.className = std::move(className);
    operation.name = std::move(name);
    return operation;
}

void BindingRegistry::PushObject(lua_State* state, const ClassInfo& staticInfo, void* pointer) {
    if (!pointer) {
        lua_pushnil(state);
        return;
    }
    const ClassInfo* info = &staticInfo;
    eng::Object* object = staticInfo.toObject ? staticInfo.toObject(pointer) : nullptr;
    // Scripts see the most derived bound type, whatever the static type of the C++ result was.
    if (staticInfo.dynamicType) {
        // If the object's own type is not bound, the static class and pointer stay as they are.
        // Otherwise both change together, since a pointer must match its info.
        if (const ClassInfo* dynamic = Find(staticInfo.dynamicType(pointer)); dynamic && dynamic != &staticInfo) {
            info = dynamic;
            pointer = staticInfo.toMostDerived(pointer);
        }
    }
    if (object) {
        if (const ClassInfo* dynamic = Find(typeid(*object)); dynamic && dynamic->fromObject) {
            info = dynamic;
            pointer = dynamic->fromObject(object);
        }
        lua_rawgeti(state, LUA_REGISTRYINDEX, objectCacheRef_);
        if (lua_rawgetp(state, -1, object) == LUA_TUSERDATA) {
            const ObjectBox* cached = ToBox(state, -1);
            // An address may be reused after an object dies, so the id must match too. A class
            // bound since the first push changes info, and the old box is then not reused either.
            if (cached && cached->id == object->Id() && cached->info == info) {
                lua_remove(state, -2);
                return;
            }
        }
        lua_pop(state, 1);
    }
    auto* box = static_cast<ObjectBox*>(lua_newuserdata(state, sizeof(ObjectBox)));
    new (box) ObjectBox{ObjectBox::kMagic, info, pointer, object ? object->Id() : eng::ObjectId{}, object != nullptr, false, false, {}};
    if (object) {
        SetObjectMetatable(state, *info);
    } else {
        lua_rawgeti(state, LUA_REGISTRYINDEX, info->metatableRef);
        lua_setmetatable(state, -2);
    }
    if (object) {
        lua_pushvalue(state, -1);
        lua_rawsetp(state, -3, object);
        lua_remove(state, -2);
    }
}

// Makes a new box each time, so two pushes of one part are equal by `__eq` but are different table
// keys.
void BindingRegistry::PushPart(lua_State* state, const ClassInfo& info, void* pointer, const eng::Object& owner) {
    auto* box = static_cast<ObjectBox*>(lua_newuserdata(state, sizeof(ObjectBox)));
    new (box) ObjectBox{ObjectBox::kMagic, &info, pointer, {}, false, false, true, owner.Id()};
    lua_rawgeti(state, LUA_REGISTRYINDEX, info.metatableRef);
    lua_setmetatable(state, -2);
}

void* BindingRegistry::PushOwned(lua_State* state, const ClassInfo& info) {
    ENG_ASSERT(info.size > 0,
               "BindingRegistry::PushOwned: bind the class by value (ClassBuilder with a copyable type)");
    // One block holds box and value: with a box of 72 bytes and an alignment of 16, the value
    // would start at 87 / 16 * 16 = 80.
    auto* block = static_cast<char*>(lua_newuserdata(state, kStorageOffset + info.size));
    void* storage = block + kStorageOffset;
    new (block) ObjectBox{ObjectBox::kMagic, &info, storage, {}, false, true, false, {}};
    lua_rawgeti(state, LUA_REGISTRYINDEX, info.metatableRef);
    lua_setmetatable(state, -2);
    return storage;
}

ObjectBox* BindingRegistry::ToBox(lua_State* state, int index) {
    // On every call's path, so two looks at the value rather than three: only a full userdata has both a
    // length of a box and a block (a light userdata has no length, a string of that length no block).
    if (lua_rawlen(state, index) < sizeof(ObjectBox)) return nullptr;
    auto* box = static_cast<ObjectBox*>(lua_touserdata(state, index));
    // Another library's userdata of at least this size also gets here; the magic number sorts it
    // out.
    return box && box->magic == ObjectBox::kMagic ? box : nullptr;
}

// The null value is never alive. A plain pointer has neither flag and counts as alive, so its
// target must outlive the box's use.
bool BindingRegistry::IsAlive(const ObjectBox& box) {
    return box.info && (!box.engineObject || eng::Object::Lookup(box.id) != nullptr) &&
           (!box.checkOwner || eng::Object::Lookup(box.owner) != nullptr);
}

bool BindingRegistry::IsNullValue(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return true;
    const ObjectBox* box = ToBox(state, index);
    return box && !IsAlive(*box);
}

void* BindingRegistry::ToPointer(lua_State* state, int index, const ClassInfo& wanted) {
    const ObjectBox* box = ToBox(state, index);
    if (!box || !IsAlive(*box)) return nullptr;
    void* pointer = box->pointer;
    for (const ClassInfo* info = box->info; info; info = info->base) {
        if (info == &wanted) return pointer;
        if (!info->toBase) break;
        // Each step converts the pointer, as a base may sit at another offset inside the object.
        pointer = info->toBase(pointer);
    }
    // An object pushed under a base type may still be of the wanted derived type.
    if (box->engineObject && wanted.fromObject) return wanted.fromObject(box->info->toObject(box->pointer));
    return nullptr;
}

std::string DescribeValue(lua_State* state, int index) {
    if (const ObjectBox* box = BindingRegistry::ToBox(state, index)) {
        if (!box->info) return "null";
        return BindingRegistry::IsAlive(*box) ? box->info->name : "destroyed " + box->info->name;
    }
    return luaL_typename(state, index);
}

}  // namespace eng::bind
