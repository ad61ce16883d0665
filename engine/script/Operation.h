#pragma once

#include <lua.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng::bind {

// One parameter list of an operation: `invoke` reads the arguments and calls `callable` (the C++ function),
// returning the number of results, or -1 without calling when the arguments do not fit this list.
struct Overload {
    int arity = 0;  // Lua arguments, self included; -1 takes any number (raw functions)
    int (*invoke)(lua_State*, const void* callable) = nullptr;
    // The operation's C function when this is its first overload: it tries this overload with the conversions
    // inlined and hands every other call to DispatchFrom(..., 1). Null: the general dispatch.
    lua_CFunction direct = nullptr;
    std::shared_ptr<void> callable;
    std::string signature;  // "(SceneObject, string)", for the refused-call error
};

// A named operation of a class with its overloads, tried in the order they were registered.
struct Operation {
    std::string className;
    std::string name;
    std::vector<Overload> overloads;
};

// Pushes the C closure that dispatches the operation, whose upvalue is the operation (which must outlive the
// closure: the binding registry owns it). Push it once its first overload is in place.
void PushOperation(lua_State* state, Operation& operation);

// Tries the overloads from `first` on, in order; raises the refused-call error when none takes the arguments.
int DispatchFrom(lua_State* state, const Operation& operation, std::size_t first);

// Turns a native exception out of a bound function into a script error naming the operation.
[[noreturn]] void RaiseNativeFailure(lua_State* state, const Operation& operation, const char* what);

// Raises the script error for a call that fits none of the operation's parameter lists.
[[noreturn]] void RefuseCall(lua_State* state, const Operation& operation);

}  // namespace eng::bind
