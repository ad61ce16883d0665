/*
 * Draws the scene a second time with a replacement shader, from a camera whose lens settings match
 * the main one. OnStart copies them once, so later changes to the main camera do not reach this
 * one.
 */
#include "src/render/BloomRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace thimbra {

eng::Camera* BloomRenderer::OwnCamera() const { return GetComponent<eng::Camera>(); }

void BloomRenderer::OnStart() {
    if (!mainCamera && !mainCameraPath.empty()) {
        if (eng::SceneObject* found = eng::Engine::Get().FindObject(mainCameraPath)) {
            mainCamera = eng::Ref<eng::Camera>(found->GetComponent<eng::Camera>());
        }
    }
    eng::Camera* camera = OwnCamera();
    if (!camera) return;
    // Switched off before the main camera is checked: without one, this camera keeps its own
    // projection and still draws only on request.
    camera->SetEnabled(false);
    const eng::Camera* main = mainCamera.Get();
    if (!main) return;
    camera->SetOrthographic(main->Orthographic());
    camera->SetOrthographicSize(main->OrthographicSize());
    camera->SetNearClipPlane(main->NearClipPlane());
    camera->SetFarClipPlane(main->FarClipPlane());
    camera->SetFieldOfView(main->FieldOfView());
}

void BloomRenderer::OnLateFrame() {
    eng::Camera* camera = OwnCamera();
    if (camera && renderBloomTexShader) camera->RenderWithShader(*renderBloomTexShader, kReplacementTag);
}

}  // namespace thimbra
