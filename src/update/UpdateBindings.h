#pragma once

namespace thimbra {

// Offers URLSetting and UINoticeTip to every script environment made from now on. Call once at start-up,
// before the first environment.
void AddUpdateScriptBindings();

}  // namespace thimbra
