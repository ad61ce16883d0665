#pragma once

#include <lua.hpp>

#include <string>

#include "src/base/Logger.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"

namespace thimbra::test {

// Runs a chunk in the environment; its error message, or "" when it ran.
inline std::string RunChunk(eng::bind::LuaEnv& env, const std::string& chunk) {
    const auto failure = env.DoString(chunk, "=test");
    return failure ? failure->message : "";
}

// A script global converted to T.
template <class T>
T ReadGlobal(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    T value = eng::bind::Convert<T>::Get(state, -1);
    lua_pop(state, 1);
    return value;
}

// Whether an error listed by the logger contains the text.
inline bool LoggedErrorContains(const std::string& part) {
    for (const std::string& error : Logger::ErrorList()) {
        if (error.find(part) != std::string::npos) return true;
    }
    return false;
}

// A test fixture (World or one built on it) with a script environment: Run(chunk) and Global<T>(name).
template <class Base>
class WithScriptEnv : public Base {
protected:
    std::string Run(const std::string& chunk) { return RunChunk(env_, chunk); }
    template <class T>
    T Global(const char* name) {
        return ReadGlobal<T>(env_.State(), name);
    }

    eng::bind::LuaEnv env_{luaL_newstate()};
};

}  // namespace thimbra::test
