#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace thimbra::test {

// A shared material on a small registered shader, for tests of renderers.
inline std::shared_ptr<eng::Material> MakeTestMaterial(const char* name = "shared") {
    eng::ShaderDescription description;
    description.passes = {"Base", "Always"};
    const eng::Shader& shader = eng::Shader::Register("Test/Plain", std::move(description));
    return std::make_shared<eng::Material>(shader, name);
}

}  // namespace thimbra::test
