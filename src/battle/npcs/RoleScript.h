#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Tappable.h"
#include "engine/math/Vector3.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace thimbra {

// A character model the player can tap (a press and release on its collider raises OnMouseClickEvent),
// known to the scripts by RoleID, that jumps away and switches weapons. "AnimJump" is the key-frame receiver
// of its jump clip. In templates "Weapon" is a list of paths below the role.
class RoleScript : public eng::Tappable {
public:
    // Where the jump takes the role, and how long its two parts last.
    static constexpr eng::Vector3 kJumpPeak{-1.2f, 22, 0};
    static constexpr float kJumpUpTime = 0.4f;
    static constexpr float kFallHeight = -4;
    static constexpr float kFallTime = 0.5f;

    int RoleID = 0;
    std::vector<eng::Ref<eng::SceneObject>> Weapon;
    eng::Event<> OnMouseClickEvent;

    void StartJump();
    void AnimJump();
    // Shows weapon `index` and hides the others.
    void UseWeapon(int index);

    eng::Animator* Anim() const;

    void SetWeaponPaths(std::vector<std::string> paths) { weaponPaths_ = std::move(paths); }

    void OnCreate() override;
    void OnStart() override;

private:
    eng::Ref<eng::Animator> animator_;
    std::vector<std::string> weaponPaths_;
};

}  // namespace thimbra
