#pragma once

#include <filesystem>
#include <string>

namespace thimbra::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to a file below the folder (creating folders on the way) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    static std::string Read(const std::string& path);
    // Writes bytes to a file anywhere (creating its folders), replacing what it held.
    static void WriteTo(const std::filesystem::path& file, const std::string& bytes);

private:
    std::filesystem::path path_;
};

}  // namespace thimbra::test
