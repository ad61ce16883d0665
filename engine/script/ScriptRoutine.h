#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/script/ScriptFunction.h"

namespace eng::bind {

// A script function run as an engine routine: the function runs as a Lua coroutine that the frame loop
// resumes. What it yields says what it waits for:
//   coroutine.yield()                     the next frame
//   coroutine.yield(0.5)                  half a second of game time   (also Wait.Seconds(0.5))
//   coroutine.yield(Wait.Realtime(0.5))   half a second of real time
//   coroutine.yield(Wait.EndOfFrame())    the end of this frame
//   coroutine.yield(Wait.Until(f))        the first frame in which f() returns true
// An error ends the routine and is logged; so does a yielded value that is none of these.
eng::Routine RunScriptRoutine(bind::ScriptRef thread);

// Wraps the function in a coroutine and starts it, owned by the component (or by nobody) and ending with the
// function's environment at the latest; the routine id, 0 when it ended at once.
eng::RoutineId StartScriptRoutine(eng::Component* owner, const bind::FunctionRef& function);

// Installs the global Wait table of the yield helpers above.
void InstallWaitTable(lua_State* state);

}  // namespace eng::bind
