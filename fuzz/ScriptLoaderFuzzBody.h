#pragma once
// Scripts as the script bundle delivers them: encrypted bytes that the script host's module loader decrypts and
// compiles.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "fuzz/FuzzInput.h"
#include "src/base/Logger.h"
#include "src/base/Xxtea.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/ScriptSource.h"

namespace thimbra::fuzz {

// The script key the fuzzed bundles are encrypted with (seeds are made with it).
inline constexpr const char* kFuzzScriptKey = "FuzzScriptKey123";

// A script bundle of one module, "Fuzz.Module", whose cached bytes are the input.
class OneScriptSource final : public ScriptSource {
public:
    explicit OneScriptSource(std::string bytes) : bytes_(std::move(bytes)) {}

    std::optional<std::string> MapAssetPath(std::string_view packagePath) const override {
        if (packagePath != "Lua/Fuzz/Module.lua.bytes") return std::nullopt;
        return "Assets/AssetsPackage/Lua/Fuzz/Module.lua.bytes";
    }
    std::optional<std::string> TakeCachedBytes(std::string_view) override { return std::exchange(bytes_, std::nullopt); }
    bool IsEncrypted() const override { return true; }

private:
    std::optional<std::string> bytes_;
};

// The bytes as the encrypted module "Fuzz.Module": the script host's searcher finds, decrypts and compiles it
// (without running it). True when it compiled. Aborts (a finding) when encrypting the bytes and decrypting them
// again does not give them back.
inline bool RunScriptLoader(std::string_view bytes) {
    [[maybe_unused]] static const bool keySet = setenv(LuaManager::kScriptKeySetting, kFuzzScriptKey, 1) == 0;
    eng::fuzz::Require(Xxtea::Decrypt(Xxtea::Encrypt(bytes, kFuzzScriptKey), kFuzzScriptKey) == bytes);
    Logger::ResetState();
    eng::Engine engine;
    LuaManager& manager = LuaManager::Instance();
    manager.SetScriptSource(std::make_shared<OneScriptSource>(std::string(bytes)));
    eng::bind::LuaEnv* env = manager.GetLuaEnv();
    eng::fuzz::Require(env != nullptr);
    const auto failure =
        env->DoString("local found = package.searchers[2]('Fuzz.Module') assert(type(found) == 'function')", "=fuzz");
    return !failure.has_value();
}

}  // namespace thimbra::fuzz
