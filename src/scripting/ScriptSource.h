#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace thimbra {

// Where the script host finds script texts by package path ("Lua/Common/Main.lua.bytes"). The resource
// system's asset cache is the real one: a text is handed out once and must be cached again (the bundle
// reloaded) before it can be handed out again.
class ScriptSource {
public:
    virtual ~ScriptSource() = default;

    // The asset name the package path maps to; nullopt when the map does not list it.
    [[nodiscard]] virtual std::optional<std::string> MapAssetPath(std::string_view packagePath) const = 0;
    // The cached bytes of the asset, taken out of the cache; nullopt when it is not cached.
    [[nodiscard]] virtual std::optional<std::string> TakeCachedBytes(std::string_view assetName) = 0;
    // Whether the bytes are encrypted with the script key (bundles) or plain text (a folder of scripts).
    virtual bool IsEncrypted() const = 0;
    // The chunk name that script messages show for the module (its script path, "Battle/Skill/Fire.lua").
    virtual std::string ChunkName(std::string_view /*assetName*/, const std::string& scriptPath) const {
        return scriptPath;
    }
};

}  // namespace thimbra
