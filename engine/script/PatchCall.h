#pragma once

#include <lua.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/script/Call.h"
#include "engine/script/OutParam.h"
#include "engine/script/PatchSlot.h"

namespace eng::bind {

namespace detail {

// The arguments of a patch check as the replacement sees them: values as the binding layer converts them,
// Out(...) left out (the replacement returns those values after its result), and each buffer as a table
// holding a copy of the buffer, pushed below the replacement so that it is still there after the call.
template <class A>
constexpr bool kPatchArgument = !IsOut<A>::value;

template <class A>
void PushPatchBuffer([[maybe_unused]] lua_State* state, [[maybe_unused]] const A& arg) {
    if constexpr (IsBuffer<A>::value) PushBufferCopy<typename A::value_type>(state, arg);
}

template <class A>
void PushPatchArgument(lua_State* state, const A& arg, int& buffer) {
    if constexpr (IsBuffer<A>::value) {
        lua_pushvalue(state, ++buffer);
    } else if constexpr (kPatchArgument<A>) {
        Push(state, arg);
    }
}

// The further results are checked first and stored only when all fit, so that a failing replacement
// leaves no half-written out values or buffers behind.
template <class A>
void CheckOutResult([[maybe_unused]] lua_State* state, const A&, [[maybe_unused]] int& index) {
    if constexpr (IsOut<A>::value) {
        using T = typename A::Type;
        const int at = index++;
        if (!lua_isnil(state, at) && !Convert<T>::Is(state, at)) {
            luaL_error(state, "the script function returned %s as result %d where %s was expected",
                       DescribeValue(state, at).c_str(), at, Convert<T>::Name(BindingRegistry::Of(state)).c_str());
        }
    }
}

// An out value the replacement did not return is its type's default.
template <class A>
void StoreOutResult([[maybe_unused]] lua_State* state, [[maybe_unused]] const A& arg, [[maybe_unused]] int& index) {
    if constexpr (IsOut<A>::value) {
        using T = typename A::Type;
        const int at = index++;
        *arg = lua_isnil(state, at) ? T{} : Convert<T>::Get(state, at);
    }
}

template <class A>
std::size_t FilledCount(const A& buffer, lua_Integer count) {
    return count > 0 ? std::min(static_cast<std::size_t>(count), buffer.size()) : 0;
}

template <class A>
void CheckBufferEntries([[maybe_unused]] lua_State* state, [[maybe_unused]] const A& arg, [[maybe_unused]] int& buffer,
                        [[maybe_unused]] lua_Integer count) {
    if constexpr (IsBuffer<A>::value) {
        using T = typename A::value_type;
        const int table = ++buffer;
        for (std::size_t i = 1; i <= FilledCount(arg, count); ++i) {
            lua_rawgeti(state, table, static_cast<lua_Integer>(i));
            if (!Convert<T>::Is(state, -1)) {
                luaL_error(state, "the script function filled buffer entry %d with %s where %s was expected",
                           static_cast<int>(i), DescribeValue(state, -1).c_str(),
                           Convert<T>::Name(BindingRegistry::Of(state)).c_str());
            }
            lua_pop(state, 1);
        }
    }
}

template <class A>
void ReadBufferEntries([[maybe_unused]] lua_State* state, [[maybe_unused]] const A& arg, [[maybe_unused]] int& buffer,
                       [[maybe_unused]] lua_Integer count) {
    if constexpr (IsBuffer<A>::value) {
        using T = typename A::value_type;
        const int table = ++buffer;
        for (std::size_t i = 0; i < FilledCount(arg, count); ++i) {
            lua_rawgeti(state, table, static_cast<lua_Integer>(i + 1));
            arg[i] = Convert<T>::Get(state, -1);
            lua_pop(state, 1);
        }
    }
}

// A swap rather than an assignment: GCC 12 with the sanitizers takes assigning an empty optional<string>
// for a read of uninitialised memory (-Wmaybe-uninitialized).
template <class A>
void ResetOut([[maybe_unused]] const A& arg) {
    if constexpr (IsOut<A>::value) {
        typename A::Type fresh{};
        std::swap(*arg, fresh);
    }
}

}  // namespace detail

// The slow path of PatchSlot::Run, for the files that run patch checks: the replacement gets the arguments
// through the binding layer's conversions and returns the operation's result followed by its out values
// (Out(...) arguments, in order); it fills the tables it gets for buffers (std::span arguments) and
// returns the count, and that many entries are copied back into the buffers. A failure (an error, or a
// result that does not fit) is reported and gives R{}, default out values and untouched buffers. Kept out
// of line and cold, so that an operation's body keeps only the load and the branch of the unpatched check.
template <class R>
struct PatchCall {
    template <class... A>
    [[gnu::noinline, gnu::cold]] static PatchSlot::Result<R> Run(const PatchSlot& slot, const A&... args) {
        constexpr bool kFillsBuffers = (IsBuffer<A>::value || ...);
        static_assert(!kFillsBuffers || std::is_integral_v<R>,
                      "an operation that fills a buffer returns the count of entries it wrote");
        if (!slot.InstalledOnThisThread()) return {};
        const ScriptRef replacement = slot.Replacement();
        (detail::ResetOut(args), ...);
        std::conditional_t<std::is_void_v<R>, int, R> result{};
        lua_State* state = replacement.State();
        const std::optional<ScriptError> failure = state ? ProtectedRun(state, [&](lua_State* L) {
            (detail::PushPatchBuffer(L, args), ...);
            const int buffers = lua_gettop(L);
            replacement.Push(L);
            [[maybe_unused]] int buffer = 0;
            (detail::PushPatchArgument(L, args, buffer), ...);
            lua_call(L, (int{detail::kPatchArgument<A>} + ... + 0), LUA_MULTRET);
            // Results the replacement left out are nil.
            constexpr int kResults = int{!std::is_void_v<R>} + (int{IsOut<A>::value} + ... + 0);
            luaL_checkstack(L, kResults, "patch results");
            lua_settop(L, std::max(lua_gettop(L), buffers + kResults));
            int next = buffers + 1;
            if constexpr (!std::is_void_v<R>) {
                if (!Convert<R>::Is(L, next)) {
                    luaL_error(L, "the script function returned %s where %s was expected", DescribeValue(L, next).c_str(),
                               Convert<R>::Name(BindingRegistry::Of(L)).c_str());
                }
                ++next;
            }
            [[maybe_unused]] int index = next;
            (detail::CheckOutResult(L, args, index), ...);
            lua_Integer count = 0;
            if constexpr (kFillsBuffers) count = static_cast<lua_Integer>(Convert<R>::Get(L, buffers + 1));
            buffer = 0;
            (detail::CheckBufferEntries(L, args, buffer, count), ...);
            // Everything fits: store it.
            if constexpr (!std::is_void_v<R>) result = Convert<R>::Get(L, buffers + 1);
            index = next;
            (detail::StoreOutResult(L, args, index), ...);
            buffer = 0;
            (detail::ReadBufferEntries(L, args, buffer, count), ...);
        }) : std::nullopt;
        if (failure) {
            ReportScriptError(state, *failure);
            (detail::ResetOut(args), ...);
            result = {};
        }
        if constexpr (std::is_void_v<R>) {
            return true;
        } else {
            return std::optional<R>(result);
        }
    }
};

}  // namespace eng::bind
