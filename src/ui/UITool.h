#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace thimbra {

// The one place that holds both cameras of the battle's head-up overlays: the UI camera that draws the
// interface canvas and the scene's main camera that sees the world. It converts between the two spaces and
// formats overlay numbers. Static; the scripts call Init once the interface is up and OnChangeScene after
// every scene change.
//
// A conversion before Init, or once a camera is gone, fails (false, and a local point of (0, 0)); so does one
// of a world point on or behind the main camera, which has no place on the screen: the followers then keep
// their places instead of jumping to a mirrored one.
class UITool {
public:
    // The UI camera.
    static eng::Camera* camera();
    // The main camera the conversions project through.
    static eng::Camera* mainCamera();

    // The camera on the object tagged "GuiCamera" becomes the UI camera, the scene's main camera the main one.
    static void Init();
    // Takes the scene's main camera again; the UI camera stays.
    static void OnChangeScene();

    // The world point projected to the screen by the main camera, cast through the UI camera onto the plane of
    // `rect`, as a local point of `rect` (from its pivot). False when it does not meet the plane.
    static bool CheckWorldPositionToLocalRect(eng::RectTransform* rect, const eng::Vector3& worldPosition,
                                              eng::Vector2& localPoint);
    // The same local point, whether or not the cast met the plane.
    static eng::Vector2 WorldPositionToLocalRect(eng::RectTransform* rect, const eng::Vector3& worldPosition);
    // Where UI element `from` stands, as a local point of `to` (to move an element onto another's place in a
    // different parent); (0, 0) when the cast misses.
    static eng::Vector2 UIPositionTrans(eng::RectTransform* from, eng::RectTransform* to);
    // Where UI element `rect` stands on the screen, in the main camera's viewport (0 to 1 across its view; z 0).
    static eng::Vector3 UIPositionToWorldViewportPoint(eng::RectTransform* rect);
    // The number in plain decimal digits; the prefix changes nothing.
    static std::string CastNumToUIText(int num, const std::string& prefix);

private:
    static inline eng::Ref<eng::Camera> _uiCamera;
    static inline eng::Ref<eng::Camera> _mainCamera;
};

}  // namespace thimbra
