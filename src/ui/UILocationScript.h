#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

// The edge marker of a target outside the screen: it parks far outside while the target is on the screen;
// otherwise it sits where the line from the target to the hero crosses a track inset `screenOffset` from the
// parent's edges (and above the safe area's lower inset), with its child "arrow" turned toward the target.
// The track assumes the parent rectangle's origin at its lower-left corner (a template setting).
class UILocationScript : public eng::Component {
public:
    static constexpr float kDefaultScreenOffset = 85;
    static constexpr eng::Vector2 kOutside{10000, 10000};

    // Its own rectangle, the arrow's, and the scene's main camera.
    void OnCreate() override;
    void Init(eng::RectTransform* parentRect, eng::SceneObject* master, eng::SceneObject* target, float screenOffset,
              bool isShowArrow);

    void OnFrame() override;

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::Transform> _target;
    eng::Ref<eng::Transform> _master;
    float _screenOffset = kDefaultScreenOffset;
    eng::Ref<eng::RectTransform> _parentRect;
    eng::Ref<eng::RectTransform> _rectTransform;
    eng::Ref<eng::RectTransform> _arrowRectTransform;
    bool _isShowArrow = true;
    eng::Vector3 _arrowEulerAngles;
    eng::Vector2 _p1, _p2, _p3, _p4;
    eng::Vector2 _crossPoint;
    eng::Vector2 _outside = kOutside;
    eng::Ref<eng::Camera> _mainCamera;

private:
    bool TargetOnScreen() const;
    void PlaceOnTrack(eng::Vector2 target, eng::Vector2 master);
    void TurnArrow(eng::Vector2 target, eng::Vector2 master);
};

}  // namespace thimbra
