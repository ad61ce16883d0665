/*
 * Carries a script call to the native overload that fits it. PushOperation makes the closure Lua
 * calls; Dispatch reads the Operation back from the upvalue, and DispatchFrom tries the overloads
 * in order until one fits. If none does, RefuseCall raises a script error listing the arguments
 * and the accepted signatures.
 */
#include "engine/script/Operation.h"

#include <exception>
#include <string>

#include "engine/script/BindingRegistry.h"

namespace eng::bind {

namespace {

// The results, or -1 when the arguments do not fit.
int Invoke(lua_State* state, const Overload& overload, const Operation& operation) {
    std::string failure;
    try {
        return overload.invoke(state, overload.callable.get());
    } catch (const std::exception& error) {
        // Native exceptions must not cross Lua frames as they are: they become script errors. Lua's own
        // errors are not std::exceptions and pass through untouched.
        failure = error.what();
    }
    // Reached only after the handler has ended; the message was copied because the exception is
    // gone by now.
    RaiseNativeFailure(state, operation, failure.c_str());
}

int Dispatch(lua_State* state) {
    return DispatchFrom(state, *static_cast<const Operation*>(lua_touserdata(state, lua_upvalueindex(1))), 0);
}

std::string DescribeArguments(lua_State* state) {
    std::string text = "(";
    for (int i = 1; i <= lua_gettop(state); ++i) {
        if (i > 1) text += ", ";
        text += DescribeValue(state, i);
    }
    return text + ")";
}

}  // namespace

void PushOperation(lua_State* state, Operation& operation) {
    const lua_CFunction direct = operation.overloads.empty() ? nullptr : operation.overloads.front().direct;
    // Lua keeps a bare pointer, so the Operation must stay at this address for as long as the
    // closure can be called.
    lua_pushlightuserdata(state, &operation);
    lua_pushcclosure(state, direct ? direct : &Dispatch, 1);
}

int DispatchFrom(lua_State* state, const Operation& operation, std::size_t first) {
    const int count = lua_gettop(state);
    for (std::size_t i = first; i < operation.overloads.size(); ++i) {
        const Overload& overload = operation.overloads[i];
        // A negative arity accepts any count. Below, zero results also count as success; only a
        // negative return moves on to the next overload.
        if (overload.arity >= 0 && overload.arity != count) continue;
        if (const int results = Invoke(state, overload, operation); results >= 0) return results;
    }
    RefuseCall(state, operation);
}

void RaiseNativeFailure(lua_State* state, const Operation& operation, const char* what) {
    luaL_error(state, "%s.%s: %s", operation.className.c_str(), operation.name.c_str(), what);
    std::terminate();  // luaL_error does not return
}

void RefuseCall(lua_State* state, const Operation& operation) {
    // Checked first, so that the message names the destroyed argument instead of blaming the
    // parameter list.
    for (int i = 1; i <= lua_gettop(state); ++i) {
        const ObjectBox* box = BindingRegistry::ToBox(state, i);
        if (box && box->info && !BindingRegistry::IsAlive(*box)) {
            luaL_error(state, "%s.%s: argument %d is a destroyed %s (destroyed objects compare equal to null)",
                       operation.className.c_str(), operation.name.c_str(), i, box->info->name.c_str());
        }
    }
    std::string text = operation.className + "." + operation.name + ": no parameter list takes " +
                       DescribeArguments(state) + "; it takes ";
    for (std::size_t i = 0; i < operation.overloads.size(); ++i) {
        if (i > 0) text += " or ";
        text += operation.overloads[i].signature;
    }
    // Passed through `%s`, as a percent sign in the text would otherwise be read as a format.
    luaL_error(state, "%s", text.c_str());
    std::terminate();  // luaL_error does not return
}

}  // namespace eng::bind
