#pragma once

#include <type_traits>

#include "engine/script/Call.h"
#include "engine/script/PatchSlot.h"

namespace eng::bind {

// The slow path of PatchSlot::Run, for the files that run patch checks: the replacement gets the arguments
// through the binding layer's conversions and its result comes back the same way (a failure is reported
// and gives R{}). Kept out of line and cold, so that an operation's body keeps only the load and the
// branch of the unpatched check.
template <class R>
struct PatchCall {
    template <class... A>
    [[gnu::noinline, gnu::cold]] static PatchSlot::Result<R> Run(const PatchSlot& slot, const A&... args) {
        if (!slot.InstalledOnThisThread()) return {};
        const ScriptRef replacement = slot.Replacement();
        if constexpr (std::is_void_v<R>) {
            CallFunction<void>(replacement, args...);
            return true;
        } else {
            return std::optional<R>(CallFunction<R>(replacement, args...));
        }
    }
};

}  // namespace eng::bind
