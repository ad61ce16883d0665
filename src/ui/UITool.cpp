/*
 * Converts positions between the world, the screen and interface rectangles through two shared
 * cameras. Init stores both and OnChangeScene renews the main one; the conversions only read them.
 * The main camera projects world points, while the UI camera projects interface elements and casts
 * screen points onto rectangles. Apart from the two camera getters, each method first offers the
 * call to a patch, whose result replaces its own.
 */
#include "src/ui/UITool.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "src/battle/Tag.h"

namespace thimbra {

namespace {

using eng::bind::Out;

const eng::bind::PatchSlot kPatchInit("UITool", "Init");
const eng::bind::PatchSlot kPatchOnChangeScene("UITool", "OnChangeScene");
const eng::bind::PatchSlot kPatchCheckWorldPositionToLocalRect("UITool", "CheckWorldPositionToLocalRect");
const eng::bind::PatchSlot kPatchWorldPositionToLocalRect("UITool", "WorldPositionToLocalRect");
const eng::bind::PatchSlot kPatchUIPositionTrans("UITool", "UIPositionTrans");
const eng::bind::PatchSlot kPatchUIPositionToWorldViewportPoint("UITool", "UIPositionToWorldViewportPoint");
const eng::bind::PatchSlot kPatchCastNumToUIText("UITool", "CastNumToUIText");

}  // namespace

eng::Camera* UITool::camera() { return _uiCamera.Get(); }

eng::Camera* UITool::mainCamera() { return _mainCamera.Get(); }

void UITool::Init() {
    if (kPatchInit.Run()) return;
    eng::SceneObject* guiCamera = eng::Engine::Get().FindWithTag(Tag::GuiCamera);
    // Null without the tagged object; the conversions below then return false or zero.
    _uiCamera = guiCamera ? guiCamera->GetComponent<eng::Camera>() : nullptr;
    _mainCamera = eng::Camera::Main();
}

void UITool::OnChangeScene() {
    if (kPatchOnChangeScene.Run()) return;
    _mainCamera = eng::Camera::Main();
}

bool UITool::CheckWorldPositionToLocalRect(eng::RectTransform* rect, const eng::Vector3& worldPosition,
                                           eng::Vector2& localPoint) {
    // This tests whether a patch ran, not what it returned: a patched false is passed on as false.
    if (auto patched = kPatchCheckWorldPositionToLocalRect.Run<bool>(rect, worldPosition, Out(localPoint))) {
        return *patched;
    }
    // Set before any early return, so a caller that ignores the result, as
    // WorldPositionToLocalRect does, reads (0, 0) after one.
    localPoint = eng::Vector2::Zero();
    const eng::Camera* main = _mainCamera.Get();
    const eng::Camera* ui = _uiCamera.Get();
    if (!rect || !main || !ui) return false;
    const eng::ScreenPoint screen = eng::UiSpace::WorldToScreenPoint(main, worldPosition);
    if (!screen.inFront) return false;
    return eng::UiSpace::ScreenPointToLocalPointInRectangle(*rect, screen.position, ui, localPoint);
}

eng::Vector2 UITool::WorldPositionToLocalRect(eng::RectTransform* rect, const eng::Vector3& worldPosition) {
    if (auto patched = kPatchWorldPositionToLocalRect.Run<eng::Vector2>(rect, worldPosition)) return *patched;
    eng::Vector2 localPoint;
    CheckWorldPositionToLocalRect(rect, worldPosition, localPoint);
    return localPoint;
}

eng::Vector2 UITool::UIPositionTrans(eng::RectTransform* from, eng::RectTransform* to) {
    if (auto patched = kPatchUIPositionTrans.Run<eng::Vector2>(from, to)) return *patched;
    const eng::Camera* ui = _uiCamera.Get();
    eng::Vector2 localPoint;
    if (!from || !to || !ui) return localPoint;
    // An interface element is seen by the UI camera, so that one camera serves for both the
    // projection and the cast.
    const eng::ScreenPoint screen = eng::UiSpace::WorldToScreenPoint(ui, from->GetTransform().Position());
    if (screen.inFront) eng::UiSpace::ScreenPointToLocalPointInRectangle(*to, screen.position, ui, localPoint);
    return localPoint;
}

eng::Vector3 UITool::UIPositionToWorldViewportPoint(eng::RectTransform* rect) {
    if (auto patched = kPatchUIPositionToWorldViewportPoint.Run<eng::Vector3>(rect)) return *patched;
    const eng::Camera* ui = _uiCamera.Get();
    const eng::Camera* main = _mainCamera.Get();
    if (!rect || !ui || !main) return eng::Vector3::Zero();
    const eng::Vector3 screen = ui->WorldToScreenPoint(rect->GetTransform().Position());
    // Only x and y carry over: a point in the middle of the main camera's view gives (0.5, 0.5,
    // 0).
    const eng::Vector3 viewport = main->ScreenToViewportPoint({screen.x, screen.y, 0});
    return {viewport.x, viewport.y, 0};
}

std::string UITool::CastNumToUIText(int num, const std::string& prefix) {
    if (auto patched = kPatchCastNumToUIText.Run<std::string>(num, prefix)) return *patched;
    // The prefix reaches only a patch: 120 with "w" gives "120" here.
    return std::to_string(num);
}

}  // namespace thimbra
