#include "src/battle/pawns/MonsterMoveEventGen.h"

#include "src/battle/BattleData.h"

namespace thimbra {

void MonsterMoveEventGen::Start() {
    on_ = true;
    total_ = 0;
    lastEvent_ = 0;
}

void MonsterMoveEventGen::Raise(eng::Event<float>& onMove) {
    // Fields are read afresh each turn: a listener may restart or stop the counting.
    while (on_ && total_ - lastEvent_ > BattleData::MoveEventInterval) {
        lastEvent_ += BattleData::MoveEventInterval;
        onMove.Invoke(lastEvent_);
    }
}

}  // namespace thimbra
