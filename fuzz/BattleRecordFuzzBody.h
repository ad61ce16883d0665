#pragma once
// The battle record gamehost --replay reads (app/gamehost/BattleRecord.h).

#include <string>
#include <string_view>

#include "app/gamehost/BattleRecord.h"
#include "fuzz/FuzzInput.h"

namespace thimbra::fuzz {

// The text as a battle record; true when it was accepted. Aborts (a finding) when a refusal gives no reason or
// an accepted record, written out again, does not read back to the same text.
inline bool RunBattleRecord(std::string_view text) {
    std::string error;
    const auto record = host::BattleRecord::Parse(text, error);
    if (!record) {
        eng::fuzz::Require(!error.empty());
        return false;
    }
    const std::string written = record->Serialise();
    const auto again = host::BattleRecord::Parse(written, error);
    eng::fuzz::Require(again.has_value() && again->Serialise() == written);
    return true;
}

}  // namespace thimbra::fuzz
