#pragma once

#include <string>

namespace thimbra::host {

// The persistent data folder of the game (settings, downloaded bundles): $XDG_DATA_HOME/thimbra, else
// ~/.local/share/thimbra, else "./thimbra-data" when neither is known.
std::string DefaultDataFolder();

// Makes `folder` absolute (the files in it are read back through file:// addresses, which a relative path
// cannot form) and creates it, emptying it first when `reset`; false with the reason when it cannot.
bool PrepareDataFolder(std::string& folder, bool reset, std::string& error);

// Makes a new empty folder below the system's temporary folder and sets `folder` to its absolute path; false
// with the reason when it cannot.
bool MakeTemporaryDataFolder(std::string& folder, std::string& error);

// The engine's settings database inside the data folder.
inline constexpr const char* kSettingsFileName = "settings.sqlite";

}  // namespace thimbra::host
