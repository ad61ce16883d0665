/*
 * Points to a target that is off the screen by placing a marker on an inset rectangle, the track,
 * where the line from target to hero crosses it. OnCreate finds the marker's own parts and the
 * camera, and Init stores the two objects and works out the track's corners. OnFrame then tests
 * visibility, converts both positions into the parent rectangle, and places the marker and its
 * arrow.
 */
#include "src/ui/UILocationScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/script/PatchCall.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"
#include "src/base/GameObjectTool.h"
#include "src/base/MathUtil.h"
#include "src/ui/UITool.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchInit("UILocationScript", "Init");

constexpr float kPi = 3.1415927f;

}  // namespace

void UILocationScript::OnCreate() {
    _rectTransform = &eng::RectTransform::Of(Owner());
    eng::SceneObject* arrow = GameObjectTool::Find(&Owner(), "arrow");
    _arrowRectTransform = arrow ? &eng::RectTransform::Of(*arrow) : nullptr;
    _crossPoint = eng::Vector2::Zero();
    _outside = kOutside;
    // The camera is taken once here; OnFrame does nothing while this reference is empty.
    _mainCamera = eng::Camera::Main();
}

void UILocationScript::Init(eng::RectTransform* parentRect, eng::SceneObject* master, eng::SceneObject* target,
                            float screenOffset, bool isShowArrow) {
    if (kPatchInit.Run(this, parentRect, master, target, screenOffset, isShowArrow)) return;
    _parentRect = parentRect;
    _master = master ? &master->GetTransform() : nullptr;
    _target = target ? &target->GetTransform() : nullptr;
    _screenOffset = screenOffset;
    _isShowArrow = isShowArrow;
    const eng::Vector2 size = parentRect ? parentRect->Size() : eng::Vector2::Zero();
    const float s = screenOffset;
    const float bottomInset = eng::Engine::Get().GetScreen().SafeArea().y;
    // The corners run bottom left, bottom right, top right, top left, and PlaceOnTrack relies on
    // that order. A 750 by 1334 parent, an offset of 50 and a safe area starting at y = 0 give
    // (50, 50), (700, 50), (700, 1284) and (50, 1284). They are worked out here alone, so a change
    // of size needs another Init.
    _p1 = {s, s};
    _p2 = {size.x - s, s};
    _p3 = {size.x - s, size.y - s - bottomInset};
    _p4 = {s, size.y - s - bottomInset};
}

// Edges included. A target on or behind the camera's eye plane is not on the screen.
bool UILocationScript::TargetOnScreen() const {
    const eng::ScreenPoint screen = eng::UiSpace::WorldToScreenPoint(_mainCamera.Get(), _target->Position());
    const eng::Screen& device = eng::Engine::Get().GetScreen();
    const eng::Vector2 p = screen.position;
    return screen.inFront && p.x >= 0 && p.x <= float(device.Width()) && p.y >= 0 && p.y <= float(device.Height());
}

void UILocationScript::OnFrame() {
    // This also keeps the marker idle until Init has supplied both objects.
    if (!_target || !_master || !_mainCamera || !_rectTransform) return;
    if (TargetOnScreen()) {
        // A visible target needs no marker, so it is parked at _outside and the track is skipped.
        _rectTransform->SetAnchoredPosition(_outside);
        return;
    }
    const eng::Vector2 master = UITool::WorldPositionToLocalRect(_parentRect.Get(), _master->Position());
    const eng::Vector2 target = UITool::WorldPositionToLocalRect(_parentRect.Get(), _target->Position());
    PlaceOnTrack(target, master);
    if (_isShowArrow) TurnArrow(target, master);
}

// The first side, in the order bottom, right, top, left, that the line from the target to the hero crosses.
void UILocationScript::PlaceOnTrack(eng::Vector2 target, eng::Vector2 master) {
    const eng::Vector2 sides[4][2] = {{_p1, _p2}, {_p2, _p3}, {_p3, _p4}, {_p1, _p4}};
    for (const auto& side : sides) {
        // If the line crosses no side, the marker stays where it was.
        if (MathUtil::getCrossPoint(target, master, side[0], side[1], _crossPoint)) {
            _rectTransform->SetAnchoredPosition(_crossPoint);
            return;
        }
    }
}

void UILocationScript::TurnArrow(eng::Vector2 target, eng::Vector2 master) {
    // The angle is measured at the hero: a target 300 right and 300 up gives 45 degrees, one
    // straight above gives 90. Using atan2 keeps the quadrant and copes with equal x values.
    _arrowEulerAngles.z = std::atan2(target.y - master.y, target.x - master.x) * 180 / kPi;
    if (_arrowRectTransform) _arrowRectTransform->GetTransform().SetLocalEulerAngles(_arrowEulerAngles);
}

}  // namespace thimbra
