#pragma once

namespace thimbra {

class PawnScript;

// The scripted skill motions that hang on a pawn (the growing charge line and the frame-counted dash). The
// pawn advances it every frame, the charge before the move; it holds no motion until the skill-motion code
// starts one.
class PawnSkill {
public:
    explicit PawnSkill(PawnScript& pawn) : pawn_(pawn) {}

    void Advance() {}
    PawnScript& Pawn() const { return pawn_; }

private:
    PawnScript& pawn_;
};

}  // namespace thimbra
