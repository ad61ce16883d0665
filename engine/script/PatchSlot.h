#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

struct lua_State;

namespace eng::bind {

class ScriptRef;
struct FunctionRef;

// The slow path of PatchSlot::Run: runs the installed replacement with the arguments converted to script
// values and converts its result back. It is defined in engine/script/PatchCall.h, which the files that run
// patch checks include; this header stays free of Lua and of the binding templates, so that naming a slot
// costs a patchable subsystem nothing. (A check without PatchCall.h does not compile: PatchCall<R> is
// incomplete.)
template <class R>
struct PatchCall;

// The patch hook of one operation of a patchable class. The operation's body starts with
//     if (auto patched = kPatchFire.Run<float>(this, speed)) return *patched;     // or, for void:
//     if (kPatchStop.Run(this)) return;
// which costs one test while no patch is installed. When a script has installed a replacement, the
// replacement runs instead with the object (for instance operations) and the arguments, and its
// result is the operation's result. Out parameters are passed as Out(value) (engine/script/Out.h): the
// replacement does not get them and returns their values after its result. Buffers are passed as the
// std::span the operation fills: the replacement fills the table it gets and returns the count.
//     if (auto patched = kPatchCheckHit.Run<bool>(this, dir, bind::Out(hit), distance)) return *patched;
// Slots are static objects named after class and operation; all overloads of one operation share a slot.
// Threads: install and remove on the scripts' thread. Operations that worker threads also call (the
// network's pools and buffers) may test the slot from any thread: only the thread that installed the
// replacement runs it, every other thread runs the body, because a Lua state must not be entered from
// two threads.
class PatchSlot {
public:
    PatchSlot(std::string className, std::string operationName);
    ~PatchSlot();
    PatchSlot(const PatchSlot&) = delete;
    PatchSlot& operator=(const PatchSlot&) = delete;

    template <class R>
    using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

    const std::string& ClassName() const { return className_; }
    const std::string& OperationName() const { return operationName_; }
    bool IsInstalled() const { return installed_.load(std::memory_order_acquire); }

    // Runs the replacement if there is one: false / nullopt means "no patch, run the body".
    template <class R = void, class... A>
    [[nodiscard]] Result<R> Run(const A&... args) const {
        if (!installed_.load(std::memory_order_acquire)) [[likely]] return {};
        return PatchCall<R>::Run(*this, args...);
    }
    // Whether the calling thread is the one that installed the replacement (only that one may run it).
    bool InstalledOnThisThread() const {
        return std::this_thread::get_id() == installer_.load(std::memory_order_relaxed);
    }

    void Install(FunctionRef replacement);
    void Remove();
    lua_State* InstalledBy() const;
    // A copy of the installed replacement (the replacement may remove itself while it runs). Installing
    // thread only.
    ScriptRef Replacement() const;

private:
    std::string className_;
    std::string operationName_;
    // Touched only by the installing thread; other threads read the two flags below. Held through a
    // pointer so that this header needs no definition of ScriptRef.
    std::unique_ptr<ScriptRef> replacement_;
    std::atomic<bool> installed_{false};
    std::atomic<std::thread::id> installer_;
};

// Every patch slot of the process, by class and operation name.
class PatchRegistry {
public:
    static PatchRegistry& Instance();

    void Add(PatchSlot& slot);
    void Remove(PatchSlot& slot);
    // The slots of an operation (one per operation; several when overloads declared their own).
    std::vector<PatchSlot*> Find(std::string_view className, std::string_view operationName) const;
    std::vector<std::string> OperationsOf(std::string_view className) const;
    // Every class with at least one slot, in name order.
    std::vector<std::string> ClassNames() const;
    // Removes the patches a closing environment installed.
    void RemoveAll(lua_State* state);

private:
    std::multimap<std::string, PatchSlot*, std::less<>> slots_;  // "Class.Operation"
};

// The global table `Patch` through which scripts install and remove replacements:
//   Patch.Install("BulletScript", "Stop", function(self) ... end)
//   Patch.Remove("BulletScript", "Stop")       Patch.RemoveAll()
//   Patch.IsInstalled("BulletScript", "Stop")  Patch.Operations("BulletScript") -> list of names
void InstallPatchTable(lua_State* state);

}  // namespace eng::bind
