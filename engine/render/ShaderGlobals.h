#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"

namespace eng {

// Shader values that every material sees (the clocks, the screen size): set once, read by every pass.
// Addressed by name or by Shader::PropertyToId. A value never set reads as zero.
class ShaderGlobals {
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int propertyId, float value) { SetVector(propertyId, {value, value, value, value}); }
    float GetFloat(std::string_view name) const;
    float GetFloat(int propertyId) const { return GetVector(propertyId).x; }
    void SetVector(std::string_view name, Vector4 value);
    void SetVector(int propertyId, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    Vector4 GetVector(int propertyId) const;

private:
    struct Entry {
        int id;
        Vector4 value;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
