/*
 * Keeps the pools' clear functions in a function-local static, built on first use, and runs them
 * in registration order.
 */
#include "src/base/ContainerPools.h"

namespace thimbra {

namespace {

std::vector<ContainerPools::ClearFunction>& Pools() {
    static std::vector<ContainerPools::ClearFunction> pools;
    return pools;
}

}  // namespace

void ContainerPools::Clear() {
    for (ClearFunction clear : Pools()) clear();
}

void ContainerPools::Register(ClearFunction clear) { Pools().push_back(clear); }

}  // namespace thimbra
