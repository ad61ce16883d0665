#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "src/battle/AttachPaths.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace thimbra {

// A floating magic book whose muzzle the scripts use as an attack position: shown and hidden through its
// animator's "Show" parameter, and, while shown, turned a little more each frame (30 % of the remaining
// angle) towards its aim target as seen from the muzzle. The book is the animator's object. In templates
// "animator" (the object carrying it) and "muzzle" are paths below the effect object.
class FxMagicBookScript : public eng::Component {
public:
    static constexpr float kTurnFactor = 0.3f;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::SceneObject> muzzle;

    void Show(bool show);
    void SetAimTarget(eng::SceneObject* target);
    // Turns the book to look at the point at once.
    void RotateLookAt(const eng::Vector3& targetPosition);
    eng::SceneObject* GetMuzzle() const { return muzzle.Get(); }
    // The muzzle's position (the book's own without a muzzle).
    eng::Vector3 GetAttackPosition() const;

    bool IsShown() const { return show_; }
    eng::SceneObject* AimTarget() const { return aimTarget_.Get(); }

    void SetAttachPath(const std::string& field, std::string path) { paths_.Set(field, std::move(path)); }

    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Transform& Book() const;

    AttachPaths paths_;
    bool show_ = false;
    eng::Ref<eng::SceneObject> aimTarget_;
};

}  // namespace thimbra
