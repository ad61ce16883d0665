#pragma once

#include <string>

namespace eng {

// The running application: its data folders, the quit request and the focus and pause state.
class Application {
public:
    // Read-only data installed with the application (built-in resources live under it).
    const std::string& DataPath() const { return dataPath_; }
    void SetDataPath(std::string path) { dataPath_ = std::move(path); }
    // Content the packaging step installs beside the application, read-only at run time: "<DataPath>/installed".
    // The resource system's installed bundle folder lies below it.
    std::string InstalledContentPath() const { return dataPath_ + "/" + kInstalledContentFolder; }
    static constexpr const char* kInstalledContentFolder = "installed";
    // Writable per-user storage that survives restarts.
    const std::string& PersistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }

    // Asks the host to stop after the current frame; components get their quit notice first.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    bool Focused() const { return focused_; }
    bool Paused() const { return paused_; }

private:
    friend class Engine;
    std::string dataPath_ = ".";
    std::string persistentDataPath_ = ".";
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace eng
