/*
 * Keeps shader values in an unsorted list searched by id, with names turned into ids first. Floats
 * share the storage with vectors: SetFloat fills all four components and GetFloat reads x, so the
 * vector (3, 4, 5, 6) reads as the float 3.
 */
#include "engine/render/ShaderGlobals.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace eng {

void ShaderGlobals::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
// Even a read gives an unknown name an id, though it adds no entry here.
float ShaderGlobals::GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
void ShaderGlobals::SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToId(name), value); }
Vector4 ShaderGlobals::GetVector(std::string_view name) const { return GetVector(Shader::PropertyToId(name)); }

void ShaderGlobals::SetVector(int propertyId, Vector4 value) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [propertyId](const Entry& e) { return e.id == propertyId; });
    if (found != entries_.end()) {
        found->value = value;
    } else {
        entries_.push_back({propertyId, value});
    }
}

Vector4 ShaderGlobals::GetVector(int propertyId) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [propertyId](const Entry& e) { return e.id == propertyId; });
    return found == entries_.end() ? Vector4{} : found->value;
}

}  // namespace eng
