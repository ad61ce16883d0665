#pragma once

namespace thimbra {

// Gives every script environment made from now on the whole game surface: each subsystem's own binding call,
// in an order that binds base classes before the classes derived from them, makes the script bundle the
// script host's source and the loaded texture assets the textures scripts and templates name. Call once at start-up (the host and the tests of the whole surface do), before the
// first environment; calling it again changes nothing.
void SetUpGameScripting();

}  // namespace thimbra
