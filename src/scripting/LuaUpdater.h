#pragma once

#include "engine/core/Component.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptFunction.h"

namespace thimbra {

// Calls the scripts' global functions every frame ("Update" with the frame's time step and unscaled time
// step), after every frame step ("LateUpdate") and every physics step ("FixedUpdate" with the fixed time
// step). Each is optional; an error is logged with the function's prefix and the next frame calls again.
// Sits on the LuaManager's object.
class LuaUpdater final : public eng::Component {
public:
    // Both read the three globals as they stand now.
    void OnInit(eng::bind::LuaEnv* luaEnv);
    void Restart(eng::bind::LuaEnv* luaEnv);
    // Clears the three callables.
    void OnDispose();

    bool HasUpdate() const { return luaUpdate.IsSet(); }
    bool HasLateUpdate() const { return luaLateUpdate.IsSet(); }
    bool HasFixedUpdate() const { return luaFixedUpdate.IsSet(); }

    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override { OnDispose(); }

private:
    eng::bind::ScriptRef luaUpdate;
    eng::bind::ScriptRef luaLateUpdate;
    eng::bind::ScriptRef luaFixedUpdate;
};

}  // namespace thimbra
