#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/base/MonoSingleton.h"
#include "src/scripting/ScriptSource.h"
#include "engine/script/LuaEnv.h"

namespace thimbra {

class LuaUpdater;

// Owns the application's one Lua environment: creates it with the module loader that finds scripts in the
// script bundle and decrypts them, runs the entry modules (common start-up, patching, game main), forwards
// scene-loaded and quit notices to the scripts, and disposes of or rebuilds the environment on request.
// Every new environment gets the whole binding surface (ScriptBindings). Main thread only.
class LuaManager final : public MonoSingleton<LuaManager> {
public:
    static constexpr const char* luaAssetbundleAssetName = "Lua";
    static constexpr const char* luaScriptsFolder = "Assets/AssetsPackage/Lua";
    static constexpr const char* commonMainScriptName = "Common.Main";
    static constexpr const char* gameMainScriptName = "GameMain";
    static constexpr const char* hotfixMainScriptName = "Hotfix.HotfixMain";
    // Starts every logged script exception; names the script bridge.
    static constexpr const char* kScriptExceptionPrefix = "[thimbra.bind] LuaException: ";
    // The environment variable (and CMake cache entry) that supplies the script key.
    static constexpr const char* kScriptKeySetting = "THIMBRA_SCRIPT_KEY";

    // The script key: the environment's setting, else the build's configuration; "" when neither has one.
    static std::string luaKey();
    // prefix + message + "\n" + " " + stack trace.
    static std::string FormatScriptException(const eng::bind::ScriptError& error);

    // How scripts are packaged unless a manager is told otherwise: the resource system installs its
    // bundle-backed source and its bundle naming rule here at start-up (the host sits below it).
    struct Packaging {
        std::function<std::shared_ptr<ScriptSource>()> makeSource;
        std::function<std::string(std::string_view folder)> bundleNameOf;
    };
    static void SetDefaultPackaging(Packaging packaging);

    // Where scripts come from: the default packaging's source unless set otherwise (the script runner and
    // tests use a folder).
    void SetScriptSource(std::shared_ptr<ScriptSource> source) { source_ = std::move(source); }

    // Runs in StartGame before the game main module loads, with the environment it will run in: where a host
    // seeds the game's randomness and sets the globals the game reads at its start. Empty: nothing.
    using GameStartHook = std::function<void(eng::bind::LuaEnv&)>;
    static void SetBeforeGameStart(GameStartHook hook);

    const std::string& AssetbundleName() const { return assetbundleName_; }
    bool HasGameStart() const { return hasGameStart_; }

    // Creation step: sets AssetbundleName, then InitLuaEnv.
    void Init() override;
    void InitLuaEnv();
    eng::bind::LuaEnv* GetLuaEnv() const { return luaEnv.get(); }
    void OnInit();
    void LoadScript(const std::string& scriptName);
    void ReloadScript(const std::string& scriptName);
    // Runs the text as a chunk named "chunk"; an error is logged in the script-exception format.
    void SafeDoString(const std::string& scriptContent);
    void StartHotfix(bool restart = false);
    void StopHotfix();
    void StartGame();
    void Restart();
    void Dispose() override;
    // The module loader: the module's source, or nullopt (with the reason logged) when it cannot be had.
    std::optional<std::string> CustomLoader(std::string& filepath);

    void OnFrame() override;
    void OnSceneLoaded(eng::Scene& scene) override;
    void OnQuit() override;
    void OnDestroy() override { Dispose(); }

private:
    LuaUpdater& Updater();

    std::string assetbundleName_;
    std::unique_ptr<eng::bind::LuaEnv> luaEnv;
    eng::Ref<LuaUpdater> luaUpdater;
    bool hasGameStart_ = false;
    std::shared_ptr<ScriptSource> source_;
};

}  // namespace thimbra
