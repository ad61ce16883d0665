#pragma once

namespace thimbra {

// Offers the launch helpers, URLSetting and UINoticeTip to every script environment made from now on. Call once at start-up,
// before the first environment.
void AddUpdateScriptBindings();

}  // namespace thimbra
