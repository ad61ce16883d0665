#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class Animator;
class Camera;
class SceneObject;
class Transform;
}  // namespace eng

namespace thimbra {

class LoopShakeCameraAnim;
class RoomDebug;
class ShakeCameraAnim;
class WaterWaveEffect;

// The root component of the battle scene and the scripts' one way to the battle camera: directional and
// continuous shakes of the camera rig, camera animations by trigger, the activation of a loaded room scene
// and its root object, the hand-offs to the water-wave screen effect, and the room debug overlay.
//
// The rig: an object tagged "GameCameraRoot" with a direct child "Shake" that carries the camera animator;
// the camera tagged "MainCamera" sits under "Shake". Shakes set the local position of "Shake", which rests
// at the origin. `I()` is the instance that ran Init last, until its Dispose (or its destruction).
// Init switches off the physics world's automatic transform sync: from then on queries see colliders where
// the last physics step put them. Main thread only.
class BattleScript : public eng::Component {
public:
    BattleScript();
    ~BattleScript() override;

    static BattleScript* I();

    void Init();
    void Dispose();
    // The two shakes' frame step (the directional one first, so the continuous one's offset stays).
    void Update();

    void ShakeCamera(const eng::Vector3& bulletDir, float range, int frame);
    void StartShakeCamera(float range);
    void StopShakeCamera();
    void PlayCameraAnim(const std::string& trigger);
    void StopCameraAnim();

    // Makes the loaded scene named after sceneUrl's file (without extension) the active one and logs whether
    // it is loaded; loads nothing. Always false.
    bool LoadScene(const std::string& sceneUrl);
    // The first root object of that scene, which becomes the active one; null when it is not loaded or empty.
    eng::SceneObject* GetRoomRoot(const std::string& sceneUrl);

    // Ripples of the water-wave screen effect at a monster's position (and its roar variant), at the point
    // where the battle camera sees it.
    void PlayWaterWave(const eng::Vector3& monsterPos);
    void PlayRoar(const eng::Vector3& pos);

    void RoomDebugStart(int width, int height);
    void RoomDebugStop();
    void RoomDebugShowBlock(int row, int col, bool block);

    eng::Transform* CameraRootTrans() const;
    eng::Transform* CameraTrans() const;
    eng::Camera* GameCamera() const;
    eng::Animator* CameraAnimator() const;
    RoomDebug* Debug() const;
    const ShakeCameraAnim* Shake() const { return shake_.get(); }
    const LoopShakeCameraAnim* LoopShake() const { return loopShake_.get(); }

    void OnFrame() override;

private:
    WaterWaveEffect* HandOffToWaterWave(const char* operation);

    eng::Ref<eng::Transform> cameraRoot_;
    eng::Ref<eng::Animator> cameraAnimator_;
    eng::Ref<eng::Transform> camera_;
    eng::Ref<eng::Camera> gameCamera_;
    eng::Ref<RoomDebug> roomDebug_;
    std::unique_ptr<ShakeCameraAnim> shake_;
    std::unique_ptr<LoopShakeCameraAnim> loopShake_;
};

}  // namespace thimbra
