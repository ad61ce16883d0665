/*
 * Owns the script environment from creation to disposal and drives the scripts through it. Init
 * sets up packaging and the environment, OnInit loads the common script and hands the environment
 * to the updater, and StartGame loads the game script, after which scene and quit events are
 * passed on to GameMain. Scripts run as short chunks through SafeDoString; a require in them comes
 * back to CustomLoader, which finds, and if needed decrypts, the bytes. Methods with a patch slot
 * ask it first and do nothing more when a patch has run.
 */
#include "src/scripting/LuaManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/EnvironmentSetting.h"
#include "src/base/Xxtea.h"
#include "src/base/Logger.h"
#include "src/scripting/LuaUpdater.h"
#include "engine/script/ScriptBindings.h"
#include "src/scripting/ScriptErrorLog.h"
#include "src/scripting/ScriptHostBindings.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInitLuaEnv("LuaManager", "InitLuaEnv");
const eng::bind::PatchSlot kPatchOnInit("LuaManager", "OnInit");
const eng::bind::PatchSlot kPatchLoadScript("LuaManager", "LoadScript");
const eng::bind::PatchSlot kPatchReloadScript("LuaManager", "ReloadScript");
const eng::bind::PatchSlot kPatchSafeDoString("LuaManager", "SafeDoString");
const eng::bind::PatchSlot kPatchStartHotfix("LuaManager", "StartHotfix");
const eng::bind::PatchSlot kPatchStopHotfix("LuaManager", "StopHotfix");
const eng::bind::PatchSlot kPatchStartGame("LuaManager", "StartGame");
const eng::bind::PatchSlot kPatchRestart("LuaManager", "Restart");
const eng::bind::PatchSlot kPatchDispose("LuaManager", "Dispose");
const eng::bind::PatchSlot kPatchCustomLoader("LuaManager", "CustomLoader");

#ifndef THIMBRA_SCRIPT_KEY_BUILD_SETTING
#define THIMBRA_SCRIPT_KEY_BUILD_SETTING ""
#endif

// One hook for the whole process, kept outside the managers so that it survives Restart.
LuaManager::GameStartHook& BeforeGameStart() {
    static LuaManager::GameStartHook hook;
    return hook;
}

LuaManager::Packaging& DefaultPackaging() {
    static LuaManager::Packaging packaging;
    return packaging;
}

}  // namespace

std::string LuaManager::luaKey() {
    return eng::EnvironmentSetting(kScriptKeySetting, THIMBRA_SCRIPT_KEY_BUILD_SETTING);
}

std::string LuaManager::FormatScriptException(const eng::bind::ScriptError& error) {
    return kScriptExceptionPrefix + error.message + "\n" + " " + error.stackTrace;
}

void LuaManager::SetDefaultPackaging(Packaging packaging) { DefaultPackaging() = std::move(packaging); }

void LuaManager::Init() {
    const Packaging& packaging = DefaultPackaging();
    if (packaging.bundleNameOf) assetbundleName_ = packaging.bundleNameOf(luaScriptsFolder);
    if (!source_ && packaging.makeSource) source_ = packaging.makeSource();
    InitLuaEnv();
}

void LuaManager::InitLuaEnv() {
    if (kPatchInitLuaEnv.Run(this)) return;
    luaEnv = eng::bind::LuaEnv::Create();
    // GameMain is loaded by StartGame, so until that runs in the new environment this flag holds
    // back scene and quit events.
    hasGameStart_ = false;
    if (!luaEnv) {
        Logger::LogError("InitLuaEnv null!!!");
        return;
    }
    luaEnv->SetErrorReport([](const eng::bind::ScriptError& error) { ScriptErrorLog::Write(FormatScriptException(error)); });
    AddScriptHostBindings();  // the host's own classes, whatever else the application added
    eng::bind::ScriptBindings::ApplyAll(luaEnv->Bindings());
    // The loader captures this, so the manager must stay at its address while the environment
    // lives.
    luaEnv->AddLoader([this](std::string& filepath) { return CustomLoader(filepath); });
}

void LuaManager::OnInit() {
    if (kPatchOnInit.Run(this)) return;
    if (!luaEnv) return;
    LoadScript(commonMainScriptName);
    Updater().OnInit(luaEnv.get());
}

LuaUpdater& LuaManager::Updater() {
    if (!luaUpdater) {
        luaUpdater = Owner().GetComponent<LuaUpdater>();
        if (!luaUpdater) luaUpdater = &Owner().AddComponent<LuaUpdater>();
    }
    return *luaUpdater;
}

void LuaManager::LoadScript(const std::string& scriptName) {
    if (kPatchLoadScript.Run(this, scriptName)) return;
    // The name ends up between single quotes in Lua code, so it must hold no quote or backslash.
    // require runs a script once, so loading the same name again does not run it again.
    SafeDoString(FormatText("require('{0}')", scriptName));
}

void LuaManager::ReloadScript(const std::string& scriptName) {
    if (kPatchReloadScript.Run(this, scriptName)) return;
    // Forgets the loaded module so that the next require runs it again; without this LoadScript
    // would have no effect.
    SafeDoString(FormatText("package.loaded['{0}'] = nil", scriptName));
    LoadScript(scriptName);
}

void LuaManager::SafeDoString(const std::string& scriptContent) {
    if (kPatchSafeDoString.Run(this, scriptContent)) return;
    if (!luaEnv) return;
    // Failures go to the log and no further, so callers carry on with their next step.
    if (const auto failure = luaEnv->DoString(scriptContent, "chunk")) {
        ScriptErrorLog::Write(FormatScriptException(*failure));
    }
}

void LuaManager::StartHotfix(bool restart) {
    if (kPatchStartHotfix.Run(this, restart)) return;
    if (!luaEnv) return;
    if (restart) {
        // Stops the running hotfix while its old module is still loaded.
        StopHotfix();
        ReloadScript(hotfixMainScriptName);
    } else {
        LoadScript(hotfixMainScriptName);
    }
    SafeDoString("HotfixMain.Start()");
}

void LuaManager::StopHotfix() {
    if (kPatchStopHotfix.Run(this)) return;
    SafeDoString("HotfixMain.Stop()");
}

void LuaManager::SetBeforeGameStart(GameStartHook hook) { BeforeGameStart() = std::move(hook); }

void LuaManager::StartGame() {
    if (kPatchStartGame.Run(this)) return;
    if (!luaEnv) return;
    // The hook gets the environment before the game script loads, so what it sets there is visible
    // to that script.
    if (BeforeGameStart()) BeforeGameStart()(*luaEnv);
    LoadScript(gameMainScriptName);
    SafeDoString("GameMain.Start()");
    hasGameStart_ = true;
}

void LuaManager::Restart() {
    if (kPatchRestart.Run(this)) return;
    // HotfixMain.Stop needs the old environment, so it comes before Dispose. Init is not repeated,
    // so the bundle name and source stay. The game is not started again: hasGameStart_ is false
    // until StartGame is called.
    StopHotfix();
    Dispose();
    InitLuaEnv();
    OnInit();
}

void LuaManager::Dispose() {
    if (kPatchDispose.Run(this)) return;
    // The updater was given a raw pointer to the environment in OnInit, so it is told before the
    // environment is destroyed.
    if (luaUpdater) luaUpdater->OnDispose();
    // Destroying the environment runs script finalizers; Lua errors are caught inside the state, and the
    // bindings' destructors do not throw, so nothing escapes here.
    luaEnv.reset();
}

std::optional<std::string> LuaManager::CustomLoader(std::string& filepath) {
    if (auto patched = kPatchCustomLoader.Run<std::optional<std::string>>(this, filepath)) return *patched;
    std::string scriptPath = filepath;
    // For "ui.login" the script path becomes ui/login.lua. The extension is added after the
    // replacement, else its own dot would become a slash too.
    std::replace(scriptPath.begin(), scriptPath.end(), '.', '/');
    scriptPath += ".lua";
    filepath = scriptPath;
    const std::string packagePath = FormatText("{0}/{1}.bytes", luaAssetbundleAssetName, scriptPath);
    const std::optional<std::string> assetName = source_ ? source_->MapAssetPath(packagePath) : std::nullopt;
    // A null source_ ends here as well, so the calls below can rely on it.
    if (!assetName) {
        Logger::LogError("MapAssetPath failed : {0}", packagePath);
        return std::nullopt;
    }
    std::optional<std::string> bytes = source_->TakeCachedBytes(*assetName);
    if (!bytes) {
        Logger::LogError("Load lua script failed : {0}, You should preload lua assetbundle first!!!", packagePath);
        return std::nullopt;
    }
    filepath = source_->ChunkName(*assetName, scriptPath);
    if (!source_->IsEncrypted()) return bytes;
    std::optional<std::string> script = Xxtea::Decrypt(*bytes, luaKey());
    if (!script) Logger::LogError("Decrypt lua script failed : {0}, check the script key setting", packagePath);
    return script;
}

void LuaManager::OnFrame() {
    if (luaEnv) luaEnv->Tick();
}

void LuaManager::OnSceneLoaded(eng::Scene&) {
    if (luaEnv && hasGameStart_) SafeDoString("GameMain.OnLevelWasLoaded()");
}

void LuaManager::OnQuit() {
    if (luaEnv && hasGameStart_) SafeDoString("GameMain.OnApplicationQuit()");
}

}  // namespace thimbra
