/*
 * Picks, prepares and creates the folder where the game keeps its data. The default name may be
 * relative, and PrepareDataFolder then rewrites the caller's string with the absolute path it
 * uses, so the string should be read after the call.
 */
#include "app/gamehost/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <stdlib.h>

namespace thimbra::host {

namespace fs = std::filesystem;

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "thimbra").string();
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (fs::path(home) / ".local" / "share" / "thimbra").string();
    }
    return "thimbra-data";
}

bool PrepareDataFolder(std::string& folder, bool reset, std::string& error) {
    std::error_code failure;
    fs::path absolute = fs::absolute(folder, failure).lexically_normal();
    // A trailing separator leaves an empty last component: "/tmp/data/" has no filename and
    // becomes "/tmp/data". The root "/" has no relative path, so it stays as it is.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    if (failure || folder.empty()) {
        error = "cannot make the data folder '" + folder + "' absolute: " +
                (failure ? failure.message() : std::string("the name is empty"));
        return false;
    }
    folder = absolute.string();
    if (reset && fs::exists(folder, failure)) {
        // Removes the entries and not the folder itself, stopping at the first that fails so that
        // its reason is the one reported.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
            fs::remove_all(entry.path(), failure);
            if (failure) break;
        }
    }
    if (!failure) fs::create_directories(folder, failure);
    if (failure) {
        error = "cannot prepare the data folder '" + folder + "': " + failure.message();
        return false;
    }
    return true;
}

bool MakeTemporaryDataFolder(std::string& folder, std::string& error) {
    std::error_code failure;
    const fs::path parent = fs::temp_directory_path(failure);
    if (failure) {
        error = "no temporary folder for the data folder: " + failure.message();
        return false;
    }
    std::string pattern = (parent / "thimbra-data-XXXXXX").string();
    // mkdtemp creates the folder and writes the chosen name over the X's, so it needs the string's
    // own writable buffer.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a data folder below '" + parent.string() + "': " + std::strerror(errno);
        return false;
    }
    folder = fs::absolute(pattern).string();
    return true;
}

}  // namespace thimbra::host
