#pragma once

namespace eng {
class Transform;
}

namespace thimbra {

class PawnScript;

// Turns a struck collider into the pawn it belongs to.
class PawnTool {
public:
    // On the Player layer the pawn sits on the object's direct child named "cha" (the master's capsule carries
    // the collider, its body the pawn); anywhere else on the collider's own object. Null when there is none.
    static PawnScript* GetPawnScriptFromHitNode(const eng::Transform* node);
};

}  // namespace thimbra
