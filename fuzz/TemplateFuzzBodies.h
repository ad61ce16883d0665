#pragma once
// Templates and scenes: parsed, then instantiated into a fresh engine and stepped, since parsing promises that
// instantiation cannot fail.

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/MaterialFuzzBody.h"

namespace eng::fuzz {

// Parses the JSON as a prefab or scene template and, when it parses, loads it: a scene template as the single
// scene, a prefab twice (once at the top, once below its own first copy). True when it parsed. Aborts (a
// finding) when a refusal says nothing or an instantiation makes no object.
inline bool LoadTemplate(std::string_view json) {
    std::string error;
    const std::optional<Template> parsed = Template::Parse(json, "fuzz.prefab", error);
    if (!parsed) {
        Require(!error.empty());
        return false;
    }
    Engine engine;
    if (!parsed->SceneName().empty()) {
        engine.LoadScene(*parsed, parsed->SceneName());
    } else if (SceneObject* first = parsed->Instantiate()) {
        Require(parsed->Instantiate(&first->GetTransform()) != nullptr);
    } else {
        Require(parsed->RootCount() == 0);
    }
    for (int frame = 0; frame < 3; ++frame) engine.StepFrame(1.0f / 60.0f);
    return true;
}

// Templates of objects alone, with no component type registered.
inline bool RunTemplate(std::string_view json) { return LoadTemplate(json); }

// Templates whose objects carry the interface, render and animation components. The shader "Fuzz/Lit" and the
// shared material "fuzz_shared" are there for the renderers' "materials" to name.
inline bool RunTemplateComponents(std::string_view json) {
    [[maybe_unused]] static const bool registered = [] {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterAnimationComponents();
        MaterialLibrary::Instance().Add("fuzz_shared", std::make_shared<Material>(FuzzShader()));
        return true;
    }();
    return LoadTemplate(json);
}

}  // namespace eng::fuzz
