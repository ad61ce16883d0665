#include "app/gamehost/ScriptRunner.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/ScriptErrorLog.h"
#include "src/scripting/ScriptFolder.h"

namespace thimbra::host {

int ScriptRunner::Run() {
    std::error_code failure;
    const std::filesystem::path script = std::filesystem::absolute(options_.scriptFile, failure);
    if (failure || !std::filesystem::is_regular_file(script, failure)) {
        std::cerr << "gamehost: no script file at '" << options_.scriptFile << "'\n";
        return 2;
    }
    bool scriptFailed = false;
    const eng::ListenerId listener = ScriptErrorLog::OnError().AddListener([&scriptFailed](const std::string& text) {
        std::cerr << text << '\n';
        scriptFailed = true;
    });

    eng::EngineSettings settings;
    settings.dataPath = options_.appDataDir;
    eng::Engine engine(settings);
    auto folder = std::make_shared<ScriptFolder>(script.parent_path());
    folder->Place(std::string(LuaManager::luaAssetbundleAssetName) + "/" + "Common/Main.lua.bytes", script);
    LuaManager& manager = LuaManager::Instance();
    manager.SetScriptSource(folder);
    manager.OnInit();

    std::int64_t frames = 0;
    while (!scriptFailed && frames < options_.frames && !engine.App().QuitRequested()) {
        engine.StepFrame(options_.deltaTime);
        ++frames;
    }
    ScriptErrorLog::OnError().RemoveListener(listener);
    eng::Log::Info("gamehost: " + script.filename().string() + (scriptFailed ? " failed" : " passed") + " after " +
                   std::to_string(frames) + " frames");
    return scriptFailed ? 1 : 0;
}

}  // namespace thimbra::host
