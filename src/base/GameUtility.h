#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thimbra {

// The file operations the game uses on its own files (version records, the manifest cache, downloads). The
// "Safe" operations never let an error escape: they log it and report failure by their result. The plain ones
// let std::filesystem errors propagate. "Normal attributes" here means the owner may read and write the file,
// so that a file left read-only can still be overwritten, moved or deleted.
class GameUtility {
public:
    static constexpr const char* AssetsFolderName = "Assets";

    // Nullopt for an empty path, a missing file or an error (logged).
    [[nodiscard]] static std::optional<std::string> SafeReadAllText(const std::string& inFile);
    [[nodiscard]] static std::optional<std::string> SafeReadAllBytes(const std::string& inFile);
    // Lines split at "\n", "\r\n" or "\r"; a final line end does not start another line.
    [[nodiscard]] static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& inFile);

    // Create the file's folder when needed, then replace the file whole: readers, and a restart after a crash, see
    // the old content or the new, never a torn file; on failure the old file stays. False on an empty path or error.
    static bool SafeWriteAllText(const std::string& outFile, std::string_view text);
    static bool SafeWriteAllBytes(const std::string& outFile, std::string_view bytes);
    // Each line followed by "\n".
    static bool SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& lines);

    // True for an empty path and a missing file.
    static bool SafeDeleteFile(const std::string& filePath);
    // True (doing nothing) when the source does not exist; replaces the destination.
    static bool SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName);
    // False when the source does not exist; replaces the target.
    static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);
    // True for an empty path and a missing folder.
    static bool SafeDeleteDir(const std::string& folderPath);
    // Deletes the folder if it exists and creates it empty.
    static bool SafeClearDir(const std::string& folderPath);

    // Depth first: files (attributes reset first), sub-folders, then the folder itself.
    static void DeleteDirectory(const std::string& dirPath);
    static void CheckFileAndCreateDirWhenNeeded(const std::string& filePath);
    static void CheckDirAndCreateWhenNeeded(const std::string& folderPath);

    // Every file below the folder, recursively. With extensions (lower case, with their dot, such as ".lua"),
    // only files with one of them, or with `exclude` only files with none of them. Nullopt for an empty path.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(
        const std::string& path, const std::vector<std::string>& extensions = {}, bool exclude = false);
    // Every file below the folder whose name matches the wildcard pattern ('*' any run, '?' one character).
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(const std::string& path,
                                                                           std::string_view pattern);
    static std::optional<std::vector<std::string>> GetAllFilesInFolder(const std::string& path);
    static std::optional<std::vector<std::string>> GetAllDirsInFolder(const std::string& path);

    static std::string FormatToEnginePath(std::string_view path);
    static std::string FormatToSysFilePath(std::string_view path);
    // "Assets/..." for a path below the application's data folder, nullopt otherwise.
    [[nodiscard]] static std::optional<std::string> FullPathToAssetPath(std::string_view fullPath);
    // The extension with its dot, lower-cased; empty when there is none.
    static std::string GetFileExtension(std::string_view path);

    // Whether a file-name wildcard ('*' and '?') matches the whole name.
    static bool MatchesWildcard(std::string_view name, std::string_view pattern);
};

}  // namespace thimbra
