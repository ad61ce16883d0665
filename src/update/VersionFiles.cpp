/*
 * Joins roots and file names into paths, reads and writes the small version files whole through
 * GameUtility, and supplies or tidies the version texts taken from them.
 */
#include "src/update/VersionFiles.h"

#include <algorithm>

#include "src/base/GameUtility.h"

namespace thimbra {

// The roots "data" and "data/" give the same path; an empty root gives the bare file name, without
// a leading "/".
std::string VersionFiles::PathIn(std::string_view root, std::string_view fileName) {
    std::string path(root);
    if (!path.empty() && path.back() != '/') path += '/';
    return path.append(fileName);
}

std::optional<std::string> VersionFiles::Read(std::string_view root, std::string_view fileName) {
    return GameUtility::SafeReadAllText(PathIn(root, fileName));
}

bool VersionFiles::Write(std::string_view root, std::string_view fileName, std::string_view text) {
    const std::string path = PathIn(root, fileName);
    GameUtility::CheckFileAndCreateDirWhenNeeded(path);
    return GameUtility::SafeWriteAllText(path, text);
}

std::string VersionFiles::ReadNoticeVersion(std::string_view persistentRoot) {
    const std::optional<std::string> noticeVersion = Read(persistentRoot, kNoticeVersionFileName);
    return noticeVersion && !noticeVersion->empty() ? *noticeVersion : kDefaultNoticeVersion;
}

std::string VersionFiles::CleanServerResVersion(std::string_view downloaded) {
    std::string version(downloaded);
    // Carriage returns go first, wherever they stand, so kWhiteSpace need not list them.
    std::erase(version, '\r');
    constexpr std::string_view kWhiteSpace = " \t\n\v\f";
    const std::size_t first = version.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return {};
    // For " 1.2.3\n" the first kept index is 1 and the last 5, giving 5 characters: "1.2.3".
    return version.substr(first, version.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace thimbra
