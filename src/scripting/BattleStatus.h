#pragma once

#include <cstdint>
#include <string>

namespace eng::bind {
class LuaEnv;
}

namespace thimbra {

// The plain fields of the game's table GameMain.status, as the game's Lua keeps them while a battle runs.
struct BattleStatus {
    bool present = false;  // the table exists
    bool started = false;
    std::int64_t room = 0, rooms = 0;
    std::int64_t wave = 0, waves = 0;
    std::int64_t kills = 0;
    bool over = false;
    std::string result;

    // Reads GameMain.status of the environment with raw reads only: no script function (metamethod, patch)
    // runs. Fields missing or of another type read as their defaults; without the table, present is false.
    static BattleStatus Read(eng::bind::LuaEnv& env);
};

// Sets a global number of the environment (BattleSeed, BattleScale).
void SetScriptGlobal(eng::bind::LuaEnv& env, const char* name, double value);

}  // namespace thimbra
