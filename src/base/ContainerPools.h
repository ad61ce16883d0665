#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace thimbra {

// The shared pools of reusable containers. Each pool keeps released containers (emptied, their storage kept)
// for the next Get. ContainerPools::Clear empties every pool at once; CustomDataStructHelper does so after
// every scene load, so that what one scene grew is not held for the rest of the run. Main thread only.
class ContainerPools {
public:
    using ClearFunction = void (*)();

    static void Clear();
    // For the pools: `clear` empties one pool. Each pool registers itself when first used.
    static void Register(ClearFunction clear);
};

// Lists of T to borrow and give back: `auto list = ListPool<int>::Get(); ...; ListPool<int>::Release(std::move(list));`
template <class T>
class ListPool {
public:
    // An empty list; one released earlier when there is one, with its storage.
    static std::vector<T> Get() {
        std::vector<std::vector<T>>& free = Free();
        if (free.empty()) return {};
        std::vector<T> list = std::move(free.back());
        free.pop_back();
        return list;
    }
    static void Release(std::vector<T> list) {
        list.clear();
        Free().push_back(std::move(list));
    }
    // How many lists wait in the pool.
    static std::size_t Count() { return Free().size(); }

private:
    static std::vector<std::vector<T>>& Free() {
        static std::vector<std::vector<T>> free = [] {
            ContainerPools::Register(&Empty);
            return std::vector<std::vector<T>>();
        }();
        return free;
    }
    // Gives the storage back too.
    static void Empty() { std::vector<std::vector<T>>().swap(Free()); }
};

}  // namespace thimbra
