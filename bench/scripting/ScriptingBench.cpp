/*
 * Times calls that cross between C++ and Lua through the engine's binding layer and sets them
 * beside plainer versions of the same work. Each benchmark builds its own world, an engine plus a
 * Lua state with bindings, and loads its chunks before the timed loop starts. The paired
 * benchmarks time both paths within one iteration and publish the ratio as a counter. The bus
 * benchmarks broadcast from a script loop into a listener written in Lua or in C++ and count heap
 * allocations per broadcast.
 */
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/PatchCall.h"
#include "engine/script/ScriptBindings.h"
#include "src/scripting/Messenger.h"
#include "src/scripting/ScriptHostBindings.h"

// What a script developer pays for the binding, each against the bare Lua C API doing the same work.
namespace {

const eng::bind::PatchSlot kPatchScaled("Gauge", "Scaled");

class Gauge : public eng::Component {
public:
    eng::Event<int> onChanged;
    int value = 0;

    void Add(int amount) { value += amount; }
    float Scaled(float factor) {
        // A patch that yields a value replaces the result; otherwise the call falls through to the
        // native product. No chunk here installs a patch, so the benchmark times the fall-through.
        if (auto patched = kPatchScaled.Run<float>(this, factor)) return *patched;
        return static_cast<float>(value) * factor;
    }
    // Same arithmetic as Scaled with no slot to consult, so the gap between the two timings is the
    // price of the check.
    float ScaledUnhooked(float factor) const { return static_cast<float>(value) * factor; }
};

// Members are destroyed in reverse order, so the Lua environment goes before the engine. The gauge
// pointer is borrowed: the component is created on a scene object and never deleted here.
struct BenchWorld {
    eng::Engine engine;
    eng::bind::LuaEnv env{luaL_newstate()};
    Gauge* gauge = nullptr;

    BenchWorld() {
        eng::bind::ClassBuilder<eng::Component>(env.Bindings(), "Component");
        eng::bind::ClassBuilder<Gauge>(env.Bindings(), "Gauge")
            .Base<eng::Component>()
            .Method("Add", &Gauge::Add)
            .Event("onChanged", &Gauge::onChanged);
        gauge = &eng::SceneObject::Create("gauge").AddComponent<Gauge>();
        lua_State* state = env.State();
        // Push leaves the object on the Lua stack and lua_setglobal pops it, so the stack ends
        // level.
        eng::bind::Convert<Gauge*>::Push(state, gauge);
        lua_setglobal(state, "gauge");
        Run("total = 0; function listener(v) total = total + v end");
    }
    void Run(const char* chunk) {
        // A true result from DoString means the chunk failed; aborting prevents a timing of work
        // that never ran.
        if (env.DoString(chunk, "=bench")) std::abort();
    }
};

// Take the starting count after setup and right before the loop, or setup allocations are spread
// over the iterations. With 3000 allocations in 1000 iterations the counter reads 3.
void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_iteration"] = benchmark::Counter(
        static_cast<double>(thimbra::tools::HeapAllocationCount() - before) / static_cast<double>(state.iterations()));
}

// ----- an event raised into one script listener, against lua_pcall of the same function -----

void BM_EventIntoScriptListener(benchmark::State& state) {
    BenchWorld world;
    world.Run("gauge.onChanged:AddListener(listener)");
    const std::uint64_t before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) world.gauge->onChanged.Invoke(1);
    ReportAllocations(state, before);
}
BENCHMARK(BM_EventIntoScriptListener);

void BM_BarePcallOfListener(benchmark::State& state) {
    BenchWorld world;
    lua_State* L = world.env.State();
    const std::uint64_t before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        // lua_pcall pops the function and its argument, so both are pushed again each time; the
        // global lookup is therefore part of the bare cost.
        lua_getglobal(L, "listener");
        lua_pushinteger(L, 1);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) std::abort();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_BarePcallOfListener);

// ----- a native operation called from a script, against a bare lua_CFunction -----

constexpr int kCallsPerLoop = 1000;

void BM_BoundOperationFromScript(benchmark::State& state) {
    BenchWorld world;
    // Looping inside Lua spreads one entry from C++ over 1000 calls, and the local g keeps the
    // global lookup out of the loop. Each pass still looks up Add on the object.
    world.Run("function loop(n) local g = gauge for i = 1, n do g:Add(1) end end");
    lua_State* L = world.env.State();
    for (auto _ : state) {
        lua_getglobal(L, "loop");
        lua_pushinteger(L, kCallsPerLoop);
        lua_call(L, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_BoundOperationFromScript);

// Argument 1 must be the Gauge pointer pushed as light userdata, since the cast checks nothing; a
// non-integer argument 2 raises a Lua error. Returning 0 means no results.
int BareAdd(lua_State* L) {
    auto* gauge = static_cast<Gauge*>(lua_touserdata(L, 1));
    gauge->Add(static_cast<int>(luaL_checkinteger(L, 2)));
    return 0;
}

void BM_BareCFunctionFromScript(benchmark::State& state) {
    BenchWorld world;
    lua_State* L = world.env.State();
    lua_pushlightuserdata(L, world.gauge);
    lua_setglobal(L, "rawGauge");
    lua_register(L, "bareAdd", &BareAdd);
    // Both the pointer and the function sit in locals, so the loop body is little more than the
    // call itself.
    world.Run("function loop(n) local g, add = rawGauge, bareAdd for i = 1, n do add(g, 1) end end");
    for (auto _ : state) {
        lua_getglobal(L, "loop");
        lua_pushinteger(L, kCallsPerLoop);
        lua_call(L, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_BareCFunctionFromScript);

// ----- the same two pairs measured side by side: each iteration runs a block of the bound path and a block of
// its bare baseline, so the ratio counter compares the two under the same machine load -----

using BenchClock = std::chrono::steady_clock;

template <class Block>
double SecondsOf(Block&& block) {
    const auto start = BenchClock::now();
    block();
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// Bound 0.03 s and bare 0.01 s over 10 iterations of 1000 calls give 10000 calls, so 3000 ns, 1000
// ns and a ratio of 3. A bare time of zero reports 0 instead of dividing by it.
void ReportRatio(benchmark::State& state, double boundSeconds, double bareSeconds, std::int64_t callsPerIteration) {
    const double calls = static_cast<double>(state.iterations() * callsPerIteration);
    state.counters["bound_ns"] = boundSeconds * 1e9 / calls;
    state.counters["bare_ns"] = bareSeconds * 1e9 / calls;
    state.counters["ratio"] = bareSeconds > 0 ? boundSeconds / bareSeconds : 0;
}

// The benchmark's own time covers both blocks together; the separate costs are in the counters.
void BM_BoundOperationVsBareCFunction(benchmark::State& state) {
    BenchWorld world;
    lua_State* L = world.env.State();
    lua_pushlightuserdata(L, world.gauge);
    lua_setglobal(L, "rawGauge");
    lua_register(L, "bareAdd", &BareAdd);
    world.Run("function boundLoop(n) local g = gauge for i = 1, n do g:Add(1) end end\n"
              "function bareLoop(n) local g, add = rawGauge, bareAdd for i = 1, n do add(g, 1) end end");
    const auto calls = state.range(0);
    const auto loop = [&](const char* name) {
        lua_getglobal(L, name);
        lua_pushinteger(L, calls);
        lua_call(L, 1, 0);
    };
    double bound = 0, bare = 0;
    for (auto _ : state) {
        bound += SecondsOf([&] { loop("boundLoop"); });
        bare += SecondsOf([&] { loop("bareLoop"); });
    }
    ReportRatio(state, bound, bare, calls);
}
BENCHMARK(BM_BoundOperationVsBareCFunction)->Arg(kCallsPerLoop);

void BM_EventVsBarePcall(benchmark::State& state) {
    BenchWorld world;
    world.Run("gauge.onChanged:AddListener(listener)");
    lua_State* L = world.env.State();
    const auto calls = state.range(0);
    double event = 0, bare = 0;
    for (auto _ : state) {
        // The clock is read once around the whole block of calls, so its own cost is shared among
        // them.
        event += SecondsOf([&] {
            for (std::int64_t i = 0; i < calls; ++i) world.gauge->onChanged.Invoke(1);
        });
        bare += SecondsOf([&] {
            for (std::int64_t i = 0; i < calls; ++i) {
                lua_getglobal(L, "listener");
                lua_pushinteger(L, 1);
                if (lua_pcall(L, 1, 0, 0) != LUA_OK) std::abort();
            }
        });
    }
    ReportRatio(state, event, bare, calls);
}
BENCHMARK(BM_EventVsBarePcall)->Arg(kCallsPerLoop);

// ----- the patch check of an operation with no patch installed -----

void BM_PatchCheckNoPatch(benchmark::State& state) {
    BenchWorld world;
    float factor = 1.0f;
    for (auto _ : state) {
        // DoNotOptimize keeps the otherwise unused result alive, and ClobberMemory makes the
        // compiler assume the gauge's value may have changed, so the work is repeated each time.
        benchmark::DoNotOptimize(world.gauge->Scaled(factor));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PatchCheckNoPatch);

void BM_SameOperationWithoutHook(benchmark::State& state) {
    BenchWorld world;
    float factor = 1.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.gauge->ScaledUnhooked(factor));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SameOperationWithoutHook);

// ----- a script broadcast through the event bus, into a script listener and into a native one -----

struct BusWorld {
    eng::Engine engine;
    eng::bind::LuaEnv env{luaL_newstate()};
    int nativeTotal = 0;

    BusWorld() {
        // The static initializer runs once per process however many worlds are built, while
        // ApplyAll below runs for each new Lua environment.
        static const bool added = (thimbra::AddScriptHostBindings(), true);
        (void)added;
        eng::bind::ScriptBindings::ApplyAll(env.Bindings());
        // Gives 'score' a callback type with one int before any listener or broadcast uses that
        // name.
        Run("LuaMessenger.MessageNameTypeMap.score = LuaHelper.MakeGenericCallbackType({ typeof('int') })\n"
            "function loop(n) local broadcast = LuaMessenger.Broadcast for i = 1, n do broadcast('score', i) end end");
    }
    // The destructor body runs before the members are destroyed, so this call happens while the
    // Lua state and nativeTotal still exist.
    ~BusWorld() { thimbra::Messenger::RemovedUIMgrOnBroad("score"); }
    void Run(const char* chunk) {
        if (env.DoString(chunk, "=bench")) std::abort();
    }
    void Loop(benchmark::State& state) {
        lua_State* L = env.State();
        const std::uint64_t before = thimbra::tools::HeapAllocationCount();
        for (auto _ : state) {
            lua_getglobal(L, "loop");
            lua_pushinteger(L, kCallsPerLoop);
            lua_call(L, 1, 0);
        }
        state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
        state.counters["allocs_per_broadcast"] = benchmark::Counter(
            static_cast<double>(thimbra::tools::HeapAllocationCount() - before) /
            static_cast<double>(state.iterations() * kCallsPerLoop));
    }
};

void BM_ScriptBroadcastIntoScriptListener(benchmark::State& state) {
    BusWorld world;
    // BusWorld defines no total, so it is set here first; adding to nil would raise an error in
    // the listener.
    world.Run("total = 0\n"
              "LuaMessenger.AddListener('score', LuaMessenger.CreateDelegate('score', function(v) total = total + v end))");
    world.Loop(state);
}
BENCHMARK(BM_ScriptBroadcastIntoScriptListener);

void BM_ScriptBroadcastIntoNativeListener(benchmark::State& state) {
    BusWorld world;
    // The callback holds world by reference, so it must not be invoked after this function
    // returns.
    thimbra::Messenger::AddListener("score", thimbra::Callback<int>([&world](int v) { world.nativeTotal += v; }));
    world.Loop(state);
    benchmark::DoNotOptimize(world.nativeTotal);
}
BENCHMARK(BM_ScriptBroadcastIntoNativeListener);

}  // namespace

BENCHMARK_MAIN();
