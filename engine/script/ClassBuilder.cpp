/*
 * Gives each bound class its script-side table and moves records between C++ and Lua tables.
 * CreateClassTable makes an empty class table whose metatable carries the static getters and
 * setters; the closures for reading, writing and calling reach that metatable as their upvalue.
 * Lookups by native type go through the environment's BindingRegistry, where ClassOf raises a
 * script error for an unbound type and FindClass returns null. PushRecord and ReadRecord run the
 * converters listed in ClassInfo field by field.
 */
#include "engine/script/ClassBuilder.h"

#include <cctype>
#include <exception>
#include <string>

namespace eng::bind {

namespace {

// Runs only for keys the class table itself lacks, so whatever is stored there directly is found
// first. A getter takes no arguments, since there is no object.
int StaticIndex(lua_State* state) {
    lua_getfield(state, lua_upvalueindex(1), "__getters");
    lua_pushvalue(state, 2);
    if (lua_rawget(state, -2) != LUA_TNIL) {
        lua_call(state, 0, 1);
        return 1;
    }
    const std::string key = luaL_tolstring(state, 2, nullptr);
    lua_getfield(state, lua_upvalueindex(1), "__name");
    return luaL_error(state, "%s has no static member '%s'", lua_tostring(state, -1), key.c_str());
}

int StaticNewIndex(lua_State* state) {
    lua_getfield(state, lua_upvalueindex(1), "__setters");
    lua_pushvalue(state, 2);
    if (lua_rawget(state, -2) != LUA_TNIL) {
        lua_pushvalue(state, 3);
        lua_call(state, 1, 0);
        return 0;
    }
    const std::string key = luaL_tolstring(state, 2, nullptr);
    lua_getfield(state, lua_upvalueindex(1), "__name");
    return luaL_error(state, "%s has no writable static member '%s'", lua_tostring(state, -1), key.c_str());
}

// Name(...) is Name.New(...).
int CallConstructor(lua_State* state) {
    lua_pushliteral(state, "New");
    // The raw read keeps StaticIndex out, whose error would speak of a missing member instead of a
    // missing constructor.
    if (lua_rawget(state, 1) == LUA_TNIL) {
        lua_getfield(state, lua_upvalueindex(1), "__name");
        return luaL_error(state, "%s has no constructor", lua_tostring(state, -1));
    }
    // `New` takes the place of the class table: Name(4, 5) turns the stack Name, 4, 5, New into
    // New, 4, 5, which leaves two arguments.
    lua_replace(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

bool IsIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

}  // namespace

Overload MakeRawOverload(lua_CFunction function, std::string signature) {
    Overload overload;
    overload.arity = -1;
    overload.callable = std::make_shared<lua_CFunction>(function);
    // The cast must name the very type that callable was made with above, so the two lines change
    // together.
    overload.invoke = [](lua_State* state, const void* callable) { return (*static_cast<const lua_CFunction*>(callable))(state); };
    overload.signature = std::move(signature);
    return overload;
}

void CreateClassTable(lua_State* state, ClassInfo& info) {
    lua_newtable(state);
    lua_createtable(state, 0, 6);
    lua_pushstring(state, info.name.c_str());
    lua_setfield(state, -2, "__name");
    lua_newtable(state);
    lua_setfield(state, -2, "__getters");
    lua_newtable(state);
    lua_setfield(state, -2, "__setters");
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, &StaticIndex, 1);
    lua_setfield(state, -2, "__index");
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, &StaticNewIndex, 1);
    lua_setfield(state, -2, "__newindex");
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, &CallConstructor, 1);
    lua_setfield(state, -2, "__call");
    lua_setmetatable(state, -2);
    // A name such as `List<int>` gets no global; its table is still kept under classTableRef.
    if (IsIdentifier(info.name)) {
        lua_pushvalue(state, -1);
        lua_setglobal(state, info.name.c_str());
    }
    info.classTableRef = luaL_ref(state, LUA_REGISTRYINDEX);
}

const ClassInfo* FindClass(lua_State* state, const std::type_info& type) {
    return BindingRegistry::Of(state).Find(std::type_index(type));
}

const ClassInfo& ClassOf(lua_State* state, const std::type_info& type) {
    const ClassInfo* info = FindClass(state, type);
    // luaL_error leaves the function, so a null info is never dereferenced.
    if (!info) luaL_error(state, "the native type %s is not bound for scripts", type.name());
    return *info;
}

std::string ClassName(const BindingRegistry& registry, const std::type_info& type) {
    const ClassInfo* info = registry.Find(std::type_index(type));
    return info ? info->name : std::string("unbound ") + type.name();
}

void RaiseWrongType(lua_State* state, int index, const std::string& expected) {
    const std::string got = DescribeValue(state, index);
    luaL_error(state, "expected %s, got %s", expected.c_str(), got.c_str());
    std::terminate();  // luaL_error does not return
}

void PushRecord(lua_State* state, const ClassInfo& info, const void* record) {
    lua_createtable(state, 0, static_cast<int>(info.recordFields.size()));
    for (const ClassInfo::RecordField& field : info.recordFields) {
        field.push(state, record, field.member.get());
        lua_setfield(state, -2, field.name.c_str());
    }
}

void ReadRecord(lua_State* state, int index, const ClassInfo& info, void* record) {
    if (!lua_istable(state, index)) RaiseWrongType(state, index, info.name + " (a table)");
    // A relative index such as -1 would point at the field once lua_getfield has pushed it.
    index = lua_absindex(state, index);
    for (const ClassInfo::RecordField& field : info.recordFields) {
        // An absent or nil field leaves the record's value as it was: {x = 1} sets x and keeps the
        // y already there. Keys that are not fields are ignored.
        if (lua_getfield(state, index, field.name.c_str()) != LUA_TNIL) {
            if (!field.fits(state, -1)) {
                const std::string expected = field.typeName(BindingRegistry::Of(state));
                const std::string got = DescribeValue(state, -1);
                luaL_error(state, "%s.%s: expected %s, got %s", info.name.c_str(), field.name.c_str(), expected.c_str(),
                           got.c_str());
            }
            field.read(state, -1, record, field.member.get());
        }
        lua_pop(state, 1);
    }
}

}  // namespace eng::bind
