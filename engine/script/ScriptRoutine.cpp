/*
 * Drives a Lua coroutine from an engine routine. RunScriptRoutine loops: Resume runs the script up
 * to its next yield, ReadYield turns the yielded value into a Step, and the matching engine wait
 * is awaited before the next round. The functions of the Wait table only build small tables that
 * ReadYield takes apart again. The loop ends when a Step says Finished, which covers a normal
 * return, an error, a bad yield and a closed environment.
 */
#include "engine/script/ScriptRoutine.h"

#include <lua.hpp>

#include <string>

#include "engine/core/Engine.h"
#include "engine/script/Call.h"

namespace eng::bind {

namespace {

// What one resume of the coroutine asked for.
struct Step {
    // Finished is the default, so a Step that nobody fills in ends the routine.
    enum class Kind { Finished, NextFrame, Seconds, Realtime, EndOfFrame, Until } kind = Kind::Finished;
    float seconds = 0;
    bind::ScriptRef predicate;
};

void ReportRoutineError(lua_State* state, lua_State* thread, const std::string& message) {
    // The trace is taken from the coroutine, whose frames are still there after an error or a
    // yield, but the text is pushed on the main state, where it is popped below.
    luaL_traceback(state, thread, nullptr, 0);
    bind::ReportScriptError(state, {message, lua_tostring(state, -1)});
    lua_pop(state, 1);
}

// Reads the yielded value on top of the thread's stack.
Step ReadYield(lua_State* state, lua_State* thread, int results) {
    Step step;
    step.kind = Step::Kind::NextFrame;
    if (results == 0 || lua_isnil(thread, -1)) return step;
    // The exact type is tested, so a yielded string such as "0.5" does not count as a number and
    // ends up in the error report.
    if (lua_type(thread, -1) == LUA_TNUMBER) {
        step.kind = Step::Kind::Seconds;
        step.seconds = static_cast<float>(lua_tonumber(thread, -1));
        return step;
    }
    if (lua_istable(thread, -1)) {
        lua_getfield(thread, -1, "wait");
        const std::string wait = lua_tostring(thread, -1) ? lua_tostring(thread, -1) : "";
        lua_pop(thread, 1);
        lua_getfield(thread, -1, "value");
        if (wait == "seconds" || wait == "realtime") {
            step.kind = wait == "seconds" ? Step::Kind::Seconds : Step::Kind::Realtime;
            step.seconds = static_cast<float>(lua_tonumber(thread, -1));
        } else if (wait == "endofframe") {
            step.kind = Step::Kind::EndOfFrame;
        } else if (wait == "until" && lua_isfunction(thread, -1)) {
            step.kind = Step::Kind::Until;
            // Moving the function takes it off the thread, so this path returns without the pop
            // that the other kinds need.
            lua_xmove(thread, state, 1);
            step.predicate = bind::ScriptRef(state, -1);
            lua_pop(state, 1);
            return step;
        } else {
            // Marks an unknown table, or an "until" without a function, so that it falls through
            // to the report. The pop below puts the table back on top, where the message describes
            // it.
            step.kind = Step::Kind::Finished;
        }
        lua_pop(thread, 1);
        if (step.kind != Step::Kind::Finished) return step;
    }
    ReportRoutineError(state, thread, "a script routine yielded " + bind::DescribeValue(thread, -1) +
                                          "; yield nothing, a number of seconds or a Wait value");
    step.kind = Step::Kind::Finished;
    return step;
}

Step Resume(const bind::ScriptRef& threadRef) {
    lua_State* state = threadRef.State();
    if (!state) return {};
    threadRef.Push(state);
    lua_State* thread = lua_tothread(state, -1);
    // The registry reference still holds the thread after this pop, so it cannot be collected
    // while it runs.
    lua_pop(state, 1);
    // A new coroutine holds its function; a suspended one holds what it yielded last.
    if (lua_status(thread) == LUA_YIELD) lua_settop(thread, 0);
    const int status = lua_resume(thread, state, 0);
    Step step;
    if (status == LUA_YIELD) {
        // The stack was emptied before resuming a suspended thread, so what lies on it now comes
        // from this yield.
        step = ReadYield(state, thread, lua_gettop(thread));
    } else if (status != LUA_OK) {
        ReportRoutineError(state, thread, lua_tostring(thread, -1) ? lua_tostring(thread, -1) : "error in a routine");
    }
    return step;
}

// Whether the condition of a Wait.Until holds, by Lua's truth (nil and false are false). A failing condition
// is reported and ends the wait, and so does an environment that is gone.
bool IsTrue(const bind::ScriptRef& predicate) {
    lua_State* state = predicate.State();
    // Ending the wait leads back to Resume, which finds the state gone as well and finishes the
    // routine.
    if (!state) return true;
    bool result = false;
    // ProtectedRun hands back no values, so the answer leaves through the captured variable; it
    // stays false when the call fails.
    const auto failure = bind::ProtectedRun(state, [&](lua_State* L) {
        predicate.Push(L);
        lua_call(L, 0, 1);
        result = lua_toboolean(L, -1) != 0;
    });
    if (failure) bind::ReportScriptError(state, *failure);
    return result || failure;
}

// Builds the table that ReadYield expects: Wait.Seconds(0.5) gives {wait = "seconds", value =
// 0.5}.
int MakeWait(lua_State* state, const char* kind) {
    lua_createtable(state, 0, 2);
    lua_pushstring(state, kind);
    lua_setfield(state, -2, "wait");
    lua_pushvalue(state, 1);
    lua_setfield(state, -2, "value");
    return 1;
}

int WaitSeconds(lua_State* state) {
    // Checking here raises the error at the script's own call instead of at the later yield. A
    // numeric string passes too, and lua_tonumber converts it in ReadYield.
    luaL_checknumber(state, 1);
    return MakeWait(state, "seconds");
}
int WaitRealtime(lua_State* state) {
    luaL_checknumber(state, 1);
    return MakeWait(state, "realtime");
}
int WaitEndOfFrame(lua_State* state) { return MakeWait(state, "endofframe"); }
int WaitUntil(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    return MakeWait(state, "until");
}

}  // namespace

// The reference is taken by value, so the routine's frame owns it and keeps the Lua thread alive
// through the waits.
eng::Routine RunScriptRoutine(bind::ScriptRef thread) {
    // Plain if/else with named waits: awaiting temporaries inside a switch trips up GCC's coroutines.
    for (;;) {
        Step step = Resume(thread);
        if (step.kind == Step::Kind::Finished) co_return;
        if (step.kind == Step::Kind::NextFrame) {
            co_await eng::NextFrame{};
        } else if (step.kind == Step::Kind::Seconds) {
            co_await eng::Seconds{step.seconds};
        } else if (step.kind == Step::Kind::Realtime) {
            co_await eng::SecondsRealtime{step.seconds};
        } else if (step.kind == Step::Kind::EndOfFrame) {
            co_await eng::EndOfFrame{};
        } else {
            eng::Until until{[predicate = step.predicate] { return IsTrue(predicate); }};
            co_await std::move(until);
        }
    }
}

eng::RoutineId StartScriptRoutine(eng::Component* owner, const bind::FunctionRef& function) {
    lua_State* state = function.State();
    if (!state) return 0;
    lua_State* thread = lua_newthread(state);
    function.Push(state);
    // A new coroutine starts with the function that lies on its own stack, so the function is
    // moved there before the first resume.
    lua_xmove(state, thread, 1);
    // Must come before the pop: until then only the stack slot keeps the new thread from being
    // collected.
    bind::ScriptRef threadRef(state, -1);
    lua_pop(state, 1);
    const std::weak_ptr<const void> lifetime = function.Lifetime();
    const eng::RoutineId id = owner ? owner->StartRoutine(RunScriptRoutine(std::move(threadRef)))
                                    : eng::Engine::Get().Routines().Start(RunScriptRoutine(std::move(threadRef)), nullptr);
    eng::Engine::Get().Routines().TieToLifetime(id, lifetime);
    return id;
}

void InstallWaitTable(lua_State* state) {
    // Has to stay an array, not a pointer, because luaL_newlib takes the table's size from it.
    const luaL_Reg functions[] = {{"Seconds", &WaitSeconds},
                                  {"Realtime", &WaitRealtime},
                                  {"EndOfFrame", &WaitEndOfFrame},
                                  {"Until", &WaitUntil},
                                  {nullptr, nullptr}};
    luaL_newlib(state, functions);
    lua_setglobal(state, "Wait");
}

}  // namespace eng::bind
