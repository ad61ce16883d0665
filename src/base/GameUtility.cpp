/*
 * Offers scripts and native code file operations that report failure through their result, plus
 * folder listings and path helpers. Each public operation first asks its patch slot and runs
 * natively only when no patch answers. The Safe operations run their file work under a trap that
 * logs an exception and returns the failure value, so their helpers are free to throw. Listings,
 * DeleteDirectory and the two folder-creating checks have no trap of their own, and their errors
 * reach the caller. Operations call each other through the public names, so a patch of one also
 * changes those built on it.
 */
#include "src/base/GameUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/FileIo.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace fs = std::filesystem;

namespace {

const eng::bind::PatchSlot kPatchSafeReadAllText("GameUtility", "SafeReadAllText");
const eng::bind::PatchSlot kPatchSafeReadAllBytes("GameUtility", "SafeReadAllBytes");
const eng::bind::PatchSlot kPatchSafeReadAllLines("GameUtility", "SafeReadAllLines");
const eng::bind::PatchSlot kPatchSafeWriteAllText("GameUtility", "SafeWriteAllText");
const eng::bind::PatchSlot kPatchSafeWriteAllBytes("GameUtility", "SafeWriteAllBytes");
const eng::bind::PatchSlot kPatchSafeWriteAllLines("GameUtility", "SafeWriteAllLines");
const eng::bind::PatchSlot kPatchSafeDeleteFile("GameUtility", "SafeDeleteFile");
const eng::bind::PatchSlot kPatchSafeRenameFile("GameUtility", "SafeRenameFile");
const eng::bind::PatchSlot kPatchSafeCopyFile("GameUtility", "SafeCopyFile");
const eng::bind::PatchSlot kPatchSafeDeleteDir("GameUtility", "SafeDeleteDir");
const eng::bind::PatchSlot kPatchSafeClearDir("GameUtility", "SafeClearDir");
const eng::bind::PatchSlot kPatchDeleteDirectory("GameUtility", "DeleteDirectory");
const eng::bind::PatchSlot kPatchCheckFileAndCreateDirWhenNeeded("GameUtility", "CheckFileAndCreateDirWhenNeeded");
const eng::bind::PatchSlot kPatchCheckDirAndCreateWhenNeeded("GameUtility", "CheckDirAndCreateWhenNeeded");
// Both overloads of GetSpecifyFilesInFolder run this one slot, so a patch is called either with
// path, extensions and exclude or with path and pattern.
const eng::bind::PatchSlot kPatchGetSpecifyFilesInFolder("GameUtility", "GetSpecifyFilesInFolder");
const eng::bind::PatchSlot kPatchGetAllFilesInFolder("GameUtility", "GetAllFilesInFolder");
const eng::bind::PatchSlot kPatchGetAllDirsInFolder("GameUtility", "GetAllDirsInFolder");
const eng::bind::PatchSlot kPatchFormatToEnginePath("GameUtility", "FormatToEnginePath");
const eng::bind::PatchSlot kPatchFormatToSysFilePath("GameUtility", "FormatToSysFilePath");
const eng::bind::PatchSlot kPatchFullPathToAssetPath("GameUtility", "FullPathToAssetPath");
const eng::bind::PatchSlot kPatchGetFileExtension("GameUtility", "GetFileExtension");
const eng::bind::PatchSlot kPatchMatchesWildcard("GameUtility", "MatchesWildcard");

// Lets the owner read and write the file again, the "plain file" state the operations need before touching it.
void SetNormalAttributes(const fs::path& path) {
    // Adds to the rights already set, so the execute bit a folder needs for access stays. Throws
    // when the path does not exist, hence the existence checks before the calls.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

std::string ReadFileOrThrow(const fs::path& path) {
    SetNormalAttributes(path);
    // Binary mode keeps line ends as they are in the file; SplitLines copes with every kind.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open file for reading");
    std::ostringstream contents;
    contents << in.rdbuf();
    // Only `in` is tested: inserting an empty buffer sets the fail bit of `contents`, and an empty
    // file must still come back as an empty string.
    if (in.bad()) throw std::runtime_error("read failed");
    return contents.str();
}

// Atomic, so that a crash or a failure mid-write leaves the old file rather than a torn one.
void WriteFileOrThrow(const fs::path& path, std::string_view bytes) {
    // The parent folder has to exist before the write. An error from here or from the write is
    // trapped in SafeWrite.
    GameUtility::CheckFileAndCreateDirWhenNeeded(path.string());
    std::string error;
    if (!eng::WriteFileAtomically(path, bytes, &error)) throw std::runtime_error(error);
}

// Accepts "\n", "\r\n" and a lone "\r" as line ends: "a\r\nb\rc\n" gives a, b and c. A final line
// end adds no empty line, but empty lines in between are kept, and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            current += c;
            continue;
        }
        // Steps over the second half of "\r\n", which would otherwise count as another, empty
        // line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(std::move(current));
        // A moved-from string has unspecified contents, so it is cleared before it is used again.
        current.clear();
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// Runs `body` with every error trapped and logged with `format` ({0} the path, {1} the reason).
template <class Result>
Result Trap(std::string_view format, const std::string& path, Result onError, const std::function<Result()>& body) {
    try {
        // Only exceptions derived from std::exception are caught, which includes the filesystem
        // errors. The failure value is given by the caller, since it differs between reads
        // (nullopt) and the other operations (false).
        return body();
    } catch (const std::exception& failure) {
        Logger::LogError(format, path, failure.what());
        return onError;
    }
}

// Gives nullopt for an empty path, a missing file and a failed read; only the failed read is
// logged. An existing empty file gives an empty string instead.
std::optional<std::string> SafeRead(const std::string& inFile, std::string_view format) {
    if (inFile.empty()) return std::nullopt;
    return Trap<std::optional<std::string>>(format, inFile, std::nullopt, [&]() -> std::optional<std::string> {
        if (!fs::exists(inFile)) return std::nullopt;
        return ReadFileOrThrow(inFile);
    });
}

// An empty path is refused without a log entry; any other failure is logged with `format`.
bool SafeWrite(const std::string& outFile, std::string_view bytes, std::string_view format) {
    if (outFile.empty()) return false;
    return Trap<bool>(format, outFile, false, [&] {
        WriteFileOrThrow(outFile, bytes);
        return true;
    });
}

// Lists the paths that `keep` accepts. A folder that is missing or cannot be opened makes the
// iterator throw, and that is not trapped here.
template <class Iterator>
std::vector<std::string> CollectFiles(const std::string& path, const std::function<bool(const fs::path&)>& keep) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : Iterator(path)) {
        if (keep(entry.path())) files.push_back(entry.path().string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::optional<std::string> GameUtility::SafeReadAllText(const std::string& inFile) {
    if (auto patched = kPatchSafeReadAllText.Run<std::optional<std::string>>(inFile)) return *patched;
    return SafeRead(inFile, "SafeReadAllText failed! path = {0} with err = {1}");
}

// Does the same work as SafeReadAllText, as no decoding takes place in either; the patch slot and
// the log text differ.
std::optional<std::string> GameUtility::SafeReadAllBytes(const std::string& inFile) {
    if (auto patched = kPatchSafeReadAllBytes.Run<std::optional<std::string>>(inFile)) return *patched;
    return SafeRead(inFile, "SafeReadAllBytes failed! path = {0} with err = {1}");
}

std::optional<std::vector<std::string>> GameUtility::SafeReadAllLines(const std::string& inFile) {
    if (auto patched = kPatchSafeReadAllLines.Run<std::optional<std::vector<std::string>>>(inFile)) return *patched;
    std::optional<std::string> text = SafeRead(inFile, "SafeReadAllLines failed! path = {0} with err = {1}");
    // Keeps an unreadable file (nullopt) apart from an empty one (an empty list).
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

bool GameUtility::SafeWriteAllText(const std::string& outFile, std::string_view text) {
    if (auto patched = kPatchSafeWriteAllText.Run<bool>(outFile, text)) return *patched;
    return SafeWrite(outFile, text, "SafeWriteAllText failed! path = {0} with err = {1}");
}

bool GameUtility::SafeWriteAllBytes(const std::string& outFile, std::string_view bytes) {
    if (auto patched = kPatchSafeWriteAllBytes.Run<bool>(outFile, bytes)) return *patched;
    return SafeWrite(outFile, bytes, "SafeWriteAllBytes failed! path = {0} with err = {1}");
}

bool GameUtility::SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& lines) {
    if (auto patched = kPatchSafeWriteAllLines.Run<bool>(outFile, lines)) return *patched;
    std::string text;
    // Every line, the last one too, ends with "\n": {"a", "b"} is written as "a\nb\n".
    // SafeReadAllLines gives the same list back as long as no line contains a line break itself.
    // An empty list writes an empty file.
    for (const std::string& line : lines) text += line + "\n";
    return SafeWrite(outFile, text, "SafeWriteAllLines failed! path = {0} with err = {1}");
}

bool GameUtility::SafeDeleteFile(const std::string& filePath) {
    if (auto patched = kPatchSafeDeleteFile.Run<bool>(filePath)) return *patched;
    // An empty path and a missing file count as success, because there is nothing left to delete.
    if (filePath.empty()) return true;
    return Trap<bool>("SafeDeleteFile failed! path = {0} with err: {1}", filePath, false, [&] {
        if (fs::exists(filePath)) {
            SetNormalAttributes(filePath);
            fs::remove(filePath);
        }
        return true;
    });
}

bool GameUtility::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
    if (auto patched = kPatchSafeRenameFile.Run<bool>(sourceFileName, destFileName)) return *patched;
    if (sourceFileName.empty() || destFileName.empty()) return false;
    return Trap<bool>("SafeRenameFile failed! path = {0} with err: {1}", sourceFileName, false, [&] {
        // A missing source counts as success. It is tested before the destination is deleted, so
        // in that case the destination stays untouched.
        if (!fs::exists(sourceFileName)) return true;
        // SafeDeleteFile has already logged its own failure, so a plain false is enough.
        if (!SafeDeleteFile(destFileName)) return false;
        SetNormalAttributes(sourceFileName);
        fs::rename(sourceFileName, destFileName);
        return true;
    });
}

bool GameUtility::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
    if (auto patched = kPatchSafeCopyFile.Run<bool>(fromFile, toFile)) return *patched;
    if (fromFile.empty() || toFile.empty()) return false;
    // Has its own try block because the message names two paths, while Trap passes only one.
    try {
        // Unlike in SafeRenameFile, a missing source is a failure here, though one that is not
        // logged.
        if (!fs::exists(fromFile)) return false;
        CheckFileAndCreateDirWhenNeeded(toFile);
        if (!SafeDeleteFile(toFile)) return false;
        // The target has normally just been deleted; overwrite_existing covers one that is still
        // there, for example when a patch of SafeDeleteFile answers true without deleting.
        fs::copy_file(fromFile, toFile, fs::copy_options::overwrite_existing);
        return true;
    } catch (const std::exception& failure) {
        Logger::LogError("SafeCopyFile failed! formFile = {0}, toFile = {1}, with err = {2}", fromFile, toFile,
                         failure.what());
        return false;
    }
}

bool GameUtility::SafeDeleteDir(const std::string& folderPath) {
    if (auto patched = kPatchSafeDeleteDir.Run<bool>(folderPath)) return *patched;
    if (folderPath.empty()) return true;
    return Trap<bool>("SafeDeleteDir failed! path = {0} with err: {1}", folderPath, false, [&] {
        // DeleteDirectory throws on a missing folder, so existence is tested first and a missing
        // folder counts as deleted.
        if (fs::exists(folderPath)) DeleteDirectory(folderPath);
        return true;
    });
}

bool GameUtility::SafeClearDir(const std::string& folderPath) {
    if (auto patched = kPatchSafeClearDir.Run<bool>(folderPath)) return *patched;
    if (folderPath.empty()) return true;
    return Trap<bool>("SafeClearDir failed! path = {0} with err = {1}", folderPath, false, [&] {
        // Clearing means deleting the whole folder and creating it anew, so a folder that did not
        // exist before exists afterwards, along with its parents.
        if (fs::exists(folderPath)) DeleteDirectory(folderPath);
        fs::create_directories(folderPath);
        return true;
    });
}

// Deletes the folder with all its contents and throws on the first error, leaving what was not
// reached yet. For d with a.txt and sub/b.txt the order is a.txt, sub/b.txt, sub, d.
void GameUtility::DeleteDirectory(const std::string& dirPath) {
    if (kPatchDeleteDirectory.Run(dirPath)) return;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(dirPath)) {
        // is_directory follows links, so the second test is what keeps a link to a folder from
        // being descended into. Such a link is removed itself and its target's contents stay.
        if (entry.is_directory() && !entry.is_symlink()) {
            folders.push_back(entry.path());
        } else {
            // Changing permissions through a link would alter the file it points to, so links are
            // left out.
            if (!entry.is_symlink()) SetNormalAttributes(entry.path());
            fs::remove(entry.path());
        }
    }
    // Subfolders wait until the loop is over, so the directory iterator is already closed when the
    // recursion starts.
    for (const fs::path& folder : folders) DeleteDirectory(folder.string());
    // Removing an entry needs write access to the folder that holds it.
    SetNormalAttributes(dirPath);
    // Removes only an empty folder, so this has to come after everything inside is gone.
    fs::remove(dirPath);
}

void GameUtility::CheckFileAndCreateDirWhenNeeded(const std::string& filePath) {
    if (kPatchCheckFileAndCreateDirWhenNeeded.Run(filePath)) return;
    if (filePath.empty()) return;
    // A bare file name such as "a.txt" has an empty parent path, and nothing needs creating then.
    const fs::path folder = fs::path(filePath).parent_path();
    if (!folder.empty() && !fs::exists(folder)) fs::create_directories(folder);
}

void GameUtility::CheckDirAndCreateWhenNeeded(const std::string& folderPath) {
    if (kPatchCheckDirAndCreateWhenNeeded.Run(folderPath)) return;
    if (folderPath.empty()) return;
    if (!fs::exists(folderPath)) fs::create_directories(folderPath);
}

// Lists the regular files of the whole subtree by extension. `extensions` must be in lower case
// with the dot, as GetFileExtension returns them: {".lua"} also keeps "A.LUA", or drops it when
// `exclude` is set.
std::optional<std::vector<std::string>> GameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                                             const std::vector<std::string>& extensions,
                                                                             bool exclude) {
    if (auto patched = kPatchGetSpecifyFilesInFolder.Run<std::optional<std::vector<std::string>>>(path, extensions, exclude)) return *patched;
    if (path.empty()) return std::nullopt;
    return CollectFiles<fs::recursive_directory_iterator>(path, [&](const fs::path& file) {
        if (!fs::is_regular_file(file)) return false;
        // An empty list filters nothing, whatever `exclude` says; GetAllFilesInFolder relies on
        // this.
        if (extensions.empty()) return true;
        const bool listed =
            std::find(extensions.begin(), extensions.end(), GetFileExtension(file.string())) != extensions.end();
        return listed != exclude;
    });
}

std::optional<std::vector<std::string>> GameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                                             std::string_view pattern) {
    if (auto patched = kPatchGetSpecifyFilesInFolder.Run<std::optional<std::vector<std::string>>>(path, pattern)) return *patched;
    if (path.empty()) return std::nullopt;
    return CollectFiles<fs::recursive_directory_iterator>(path, [&](const fs::path& file) {
        // The pattern is compared with the file name alone, without its folders, and upper and
        // lower case count as different.
        return fs::is_regular_file(file) && MatchesWildcard(file.filename().string(), pattern);
    });
}

std::optional<std::vector<std::string>> GameUtility::GetAllFilesInFolder(const std::string& path) {
    if (auto patched = kPatchGetAllFilesInFolder.Run<std::optional<std::vector<std::string>>>(path)) return *patched;
    return GetSpecifyFilesInFolder(path, std::vector<std::string>{}, false);
}

std::optional<std::vector<std::string>> GameUtility::GetAllDirsInFolder(const std::string& path) {
    if (auto patched = kPatchGetAllDirsInFolder.Run<std::optional<std::vector<std::string>>>(path)) return *patched;
    if (path.empty()) return std::nullopt;
    // Includes folders at every depth. Sorting puts a folder before its own subfolders, since a
    // shorter path that begins a longer one comes first.
    return CollectFiles<fs::recursive_directory_iterator>(
        path, [](const fs::path& entry) { return fs::is_directory(entry); });
}

std::string GameUtility::FormatToEnginePath(std::string_view path) {
    if (auto patched = kPatchFormatToEnginePath.Run<std::string>(path)) return *patched;
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string GameUtility::FormatToSysFilePath(std::string_view path) {
    if (auto patched = kPatchFormatToSysFilePath.Run<std::string>(path)) return *patched;
    // Returns the path unchanged; separators are not converted here.
    return std::string(path);
}

std::optional<std::string> GameUtility::FullPathToAssetPath(std::string_view fullPath) {
    if (auto patched = kPatchFullPathToAssetPath.Run<std::optional<std::string>>(fullPath)) return *patched;
    const std::string path = FormatToEnginePath(fullPath);
    // Both paths get forward slashes before the comparison, so a difference in separators alone
    // does not prevent a match.
    const std::string dataPath = FormatToEnginePath(eng::Engine::Get().App().DataPath());
    if (!path.starts_with(dataPath)) return std::nullopt;
    // The rest keeps its leading slash: with a data path of "/game/data", "/game/data/ui/a.png"
    // becomes AssetsFolderName followed by "/ui/a.png".
    return AssetsFolderName + path.substr(dataPath.size());
}

std::string GameUtility::GetFileExtension(std::string_view path) {
    if (auto patched = kPatchGetFileExtension.Run<std::string>(path)) return *patched;
    // Only the last extension counts, with its dot: "a.TAR.GZ" gives ".gz" after lowering. A name
    // without a dot gives an empty string, and so does one whose only dot is in front, such as
    // ".profile".
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The pattern has to cover the whole name: "?" stands for exactly one character and "*" for any
// number, including none.
bool GameUtility::MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (auto patched = kPatchMatchesWildcard.Run<bool>(name, pattern)) return *patched;
    // Greedy match with one back-track point, which is enough for '*' and '?'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and first lets it match nothing; `starN` is where the text after
            // the star begins.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes behind
            // it. With "a*b" and "abcb" the star first takes nothing and fails at "c", then takes
            // "b", then "bc", after which the last "b" fits.
            p = starP + 1;
            n = ++starN;
        } else {
            // Without an earlier star there is nothing to widen, so the mismatch is final.
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "*.*" means every file, also those without a dot, as on the systems the patterns come from.
    return p == pattern.size() || pattern.substr(p) == ".*";
}

}  // namespace thimbra
