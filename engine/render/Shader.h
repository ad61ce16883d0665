#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialValue.h"

namespace eng {

// What a shader offers to materials: its passes (in order), its properties with their default values, the
// render queue it draws in and whether this platform can run it.
struct ShaderDescription {
    struct Property {
        std::string name;
        MaterialValue defaultValue;
    };
    std::vector<std::string> passes;
    std::vector<Property> properties;
    int renderQueue = 2000;
    bool supported = true;
};

// A shader's tag: a key and its value, such as "RenderType" = "Opaque", which a replacement render matches.
struct ShaderTag {
    std::string key;
    std::string value;
};

// A shader known by name. Shaders are registered once (by the module or content that provides them) and live
// for the rest of the process; Find hands out the same shader every time.
class Shader {
public:
    static constexpr int kNoProperty = -1;

    // Registers a shader, or updates the description of the one already registered under that name (so
    // pointers handed out earlier stay valid).
    static const Shader& Register(std::string name, ShaderDescription description, std::vector<ShaderTag> tags = {});
    // Null for a name nobody registered.
    static const Shader* Find(std::string_view name);

    // Property names as small integer identifiers, shared by all shaders and stable for the process, so
    // that per-frame material writes need no string comparison.
    static int PropertyToId(std::string_view propertyName);
    // The name of an identifier handed out by PropertyToId; "" for any other value.
    static const std::string& PropertyName(int propertyId);

    const std::string& Name() const { return name_; }
    bool IsSupported() const { return description_.supported; }
    int RenderQueue() const { return description_.renderQueue; }
    int PassCount() const { return int(description_.passes.size()); }
    // The name of pass `index`, or "" outside 0..PassCount()-1.
    const std::string& PassName(int index) const;
    // -1 when the shader has no such pass.
    int FindPass(std::string_view passName) const;
    const std::vector<ShaderDescription::Property>& Properties() const { return description_.properties; }
    // The value of a tag; "" when the shader has none by that key.
    const std::string& Tag(std::string_view key) const;

    explicit Shader(std::string name, ShaderDescription description, std::vector<ShaderTag> tags = {})
        : name_(std::move(name)), description_(std::move(description)), tags_(std::move(tags)) {}
    // One shader per name: materials and scripts hold it by address.
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

private:
    std::string name_;
    ShaderDescription description_;
    std::vector<ShaderTag> tags_;
};

}  // namespace eng
