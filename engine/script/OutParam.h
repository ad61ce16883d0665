#pragma once

#include <lua.hpp>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/script/BindingRegistry.h"
#include "engine/script/Convert.h"
#include "engine/script/Out.h"

namespace eng::bind {

// The parameters through which an operation hands results back besides its result:
// - Out<T>: the script passes nothing; the value comes back as a further result, after the result, in
//   parameter order.
// - std::span<T> (T not const): a buffer the operation fills, returning the count of entries it wrote. The
//   script passes a table (one made with `{}` or `LuaHelper.CreateArrayInstance` alike); its length is the
//   buffer's capacity, and an empty table holds kEmptyBufferCapacity entries, as a pooled hit buffer does.
//   The entries 1..count are written, the ones after them are left as they were.

inline constexpr std::size_t kEmptyBufferCapacity = 20;

template <class T>
struct IsOut : std::false_type {};
template <class T>
struct IsOut<Out<T>> : std::true_type {};

template <class T>
struct IsBuffer : std::false_type {};
template <class T>
    requires(!std::is_const_v<T>)
struct IsBuffer<std::span<T>> : std::true_type {};

namespace detail {

// The arrays that buffer arguments are converted into, per thread and item type. A call borrows one and
// gives it back, so that once warm a call allocates nothing; nested calls (a patch running another query)
// borrow arrays of their own.
template <class T>
class ScratchPool {
public:
    static std::unique_ptr<std::vector<T>> Borrow() {
        auto& free = Free();
        if (free.empty()) return std::make_unique<std::vector<T>>();
        std::unique_ptr<std::vector<T>> items = std::move(free.back());
        free.pop_back();
        return items;
    }
    static void GiveBack(std::unique_ptr<std::vector<T>> items) { Free().push_back(std::move(items)); }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Free() {
        thread_local std::vector<std::unique_ptr<std::vector<T>>> free;
        return free;
    }
};

// A buffer argument while the call runs: the script's table and the array the operation fills.
template <class T>
struct BufferArgument {
    int table = 0;
    std::unique_ptr<std::vector<T>> items;

    BufferArgument() = default;
    BufferArgument(BufferArgument&&) = default;
    BufferArgument& operator=(BufferArgument&&) = default;
    ~BufferArgument() {
        if (items) ScratchPool<T>::GiveBack(std::move(items));
    }
};

}  // namespace detail

// Writes value at table[key] (the table at an absolute index). An entry that already is a value box of
// T's class takes the value in place, so that refilling a buffer allocates nothing; any other entry is
// replaced. A script that keeps an entry therefore sees it change with the next fill.
template <class T>
void StoreInBuffer(lua_State* state, int table, lua_Integer key, const T& value) {
    if constexpr (std::is_class_v<T> && std::is_copy_assignable_v<T>) {
        const ClassInfo* info = FindClassOf<T>(state);
        if (info && !info->isRecord) {
            lua_rawgeti(state, table, key);
            const ObjectBox* box = BindingRegistry::ToBox(state, -1);
            const bool reusable = box && box->owned && box->info == info;
            if (reusable) *static_cast<T*>(box->pointer) = value;
            lua_pop(state, 1);
            if (reusable) return;
        }
    }
    Push(state, value);
    lua_rawseti(state, table, key);
}

// Pushes a table holding a copy of the items (what a patch gets for a buffer).
template <class T>
void PushBufferCopy(lua_State* state, std::span<const T> items) {
    lua_createtable(state, static_cast<int>(items.size()), 0);
    const int table = lua_gettop(state);
    for (std::size_t i = 0; i < items.size(); ++i) StoreInBuffer(state, table, static_cast<lua_Integer>(i + 1), items[i]);
}

template <class T>
struct Param<Out<T>> {
    static_assert(std::is_default_constructible_v<T>, "an out parameter's type must be default constructible");
    using Stored = T;
    static constexpr int kLuaArgs = 0;
    static constexpr bool kIsBuffer = false;

    [[nodiscard]] static bool TryGet(lua_State*, int, Stored&) { return true; }
    static Out<T> Pass(Stored& stored) { return Out<T>(stored); }
    // The further result.
    static int PushOut(lua_State* state, const Stored& stored) {
        Push(state, stored);
        return 1;
    }
    static std::string Name(const BindingRegistry& registry) { return "out " + Convert<T>::Name(registry); }
};

template <class T>
    requires IsBuffer<std::span<T>>::value
struct Param<std::span<T>> {
    static_assert(std::is_default_constructible_v<T>, "a buffer's item type must be default constructible");
    using Stored = detail::BufferArgument<T>;
    static constexpr int kLuaArgs = 1;
    static constexpr bool kIsBuffer = true;

    [[nodiscard]] static bool TryGet(lua_State* state, int index, Stored& out) {
        if (!lua_istable(state, index)) return false;
        const std::size_t length = lua_rawlen(state, index);
        out.table = lua_absindex(state, index);
        out.items = detail::ScratchPool<T>::Borrow();
        out.items->clear();
        out.items->resize(length > 0 ? length : kEmptyBufferCapacity);
        return true;
    }
    static std::span<T> Pass(Stored& stored) { return *stored.items; }
    // Copies the first `count` entries the operation wrote into the script's table.
    template <class Count>
    static void WriteBack(lua_State* state, const Stored& stored, Count count) {
        const std::size_t written = count > 0 ? std::min(static_cast<std::size_t>(count), stored.items->size()) : 0;
        for (std::size_t i = 0; i < written; ++i) {
            StoreInBuffer(state, stored.table, static_cast<lua_Integer>(i + 1), (*stored.items)[i]);
        }
    }
    static std::string Name(const BindingRegistry& registry) { return "buffer of " + Convert<T>::Name(registry); }
};

}  // namespace eng::bind
