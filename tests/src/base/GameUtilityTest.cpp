/*
 * Runs the file and path helpers against real files in a temporary folder and checks both the
 * result and what reaches the error log. The log is static, so SetUp resets it; tests that count
 * its entries rely on starting from none. Permissions are changed on purpose, to show that
 * read-only files and folders do not stop a write, a rename or a delete. The last fixture needs an
 * engine with a known data path and therefore builds on the test world instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "src/base/GameUtility.h"
#include "src/base/Logger.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

namespace fs = std::filesystem;

class GameUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { Logger::ResetState(); }
    void MakeReadOnly(const fs::path& path) {
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // Looks at the permission bit instead of trying a write, because a privileged account could
    // write whatever the bit says.
    bool IsWritable(const fs::path& path) {
        return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
    test::TempDir dir;
};

TEST_F(GameUtilityTest, EmptyPathsGiveTheDocumentedResults) {
    EXPECT_FALSE(GameUtility::SafeReadAllText(""));
    EXPECT_FALSE(GameUtility::SafeReadAllBytes(""));
    EXPECT_FALSE(GameUtility::SafeReadAllLines(""));
    EXPECT_FALSE(GameUtility::SafeWriteAllText("", "x"));
    EXPECT_FALSE(GameUtility::SafeWriteAllBytes("", "x"));
    EXPECT_FALSE(GameUtility::SafeWriteAllLines("", {"x"}));
    EXPECT_FALSE(GameUtility::SafeRenameFile("", dir.File("b")));
    EXPECT_FALSE(GameUtility::SafeCopyFile("", dir.File("b")));
    // Having nothing to remove counts as success, so the delete and clear helpers answer true
    // where the others answer false.
    EXPECT_TRUE(GameUtility::SafeDeleteFile(""));
    EXPECT_TRUE(GameUtility::SafeDeleteDir(""));
    EXPECT_TRUE(GameUtility::SafeClearDir(""));
    EXPECT_FALSE(GameUtility::GetAllFilesInFolder(""));
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(GameUtilityTest, ReadingAMissingFileIsNullWithoutAnError) {
    EXPECT_FALSE(GameUtility::SafeReadAllText(dir.File("missing.txt")));
    EXPECT_FALSE(GameUtility::SafeReadAllLines(dir.File("missing.txt")));
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(GameUtilityTest, WritingCreatesFoldersAndOverwritesReadOnlyFiles) {
    const std::string file = dir.File("a/b/c/version.bytes");
    ASSERT_TRUE(GameUtility::SafeWriteAllText(file, "1.0.0"));
    EXPECT_EQ(GameUtility::SafeReadAllText(file), "1.0.0");

    MakeReadOnly(file);
    // The explicit length of 2 keeps the leading zero byte; a string built from the literal alone
    // would end there and be empty.
    ASSERT_TRUE(GameUtility::SafeWriteAllBytes(file, std::string("\0\1", 2)));
    EXPECT_TRUE(IsWritable(file));
    EXPECT_EQ(GameUtility::SafeReadAllBytes(file), std::string("\0\1", 2));
}

TEST_F(GameUtilityTest, LinesSplitAtEveryLineEnd) {
    // The pair \r\n counts as one line end and a lone \r as another, while the final \n opens no
    // fifth, empty line.
    const std::string file = dir.Write("lines.txt", "one\r\ntwo\nthree\rfour\n");
    EXPECT_EQ(GameUtility::SafeReadAllLines(file), (std::vector<std::string>{"one", "two", "three", "four"}));
    // Every line is closed by \n, the last one too, so the empty middle entry shows up as two line
    // ends in a row.
    ASSERT_TRUE(GameUtility::SafeWriteAllLines(file, {"x", "", "y"}));
    EXPECT_EQ(GameUtility::SafeReadAllText(file), "x\n\ny\n");
}

TEST_F(GameUtilityTest, RenameOfMissingSourceSucceedsAndCopyFails) {
    // A true result does not prove that the target exists: with no source there is nothing to
    // move, and that is not treated as a failure.
    EXPECT_TRUE(GameUtility::SafeRenameFile(dir.File("missing"), dir.File("dest")));
    EXPECT_FALSE(fs::exists(dir.File("dest")));
    EXPECT_FALSE(GameUtility::SafeCopyFile(dir.File("missing"), dir.File("dest")));
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(GameUtilityTest, RenameAndCopyReplaceTheTarget) {
    const std::string source = dir.Write("source", "new");
    const std::string target = dir.Write("target", "old");
    MakeReadOnly(target);
    // The folders copies and deep do not exist yet, so the copy has to create them. The read-only
    // target is left for the rename below.
    ASSERT_TRUE(GameUtility::SafeCopyFile(source, dir.File("copies/deep/target")));
    EXPECT_EQ(GameUtility::SafeReadAllText(dir.File("copies/deep/target")), "new");
    ASSERT_TRUE(GameUtility::SafeRenameFile(source, target));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(GameUtility::SafeReadAllText(target), "new");
}

TEST_F(GameUtilityTest, DeleteAndClearDirRemoveReadOnlyContent) {
    dir.Write("tree/a.txt", "a");
    dir.Write("tree/sub/b.txt", "b");
    MakeReadOnly(dir.File("tree/a.txt"));
    MakeReadOnly(dir.File("tree/sub/b.txt"));
    // On POSIX systems deleting an entry needs write permission on its folder, so b.txt cannot go
    // until the helper has made sub writable again.
    MakeReadOnly(dir.File("tree/sub"));
    ASSERT_TRUE(GameUtility::SafeClearDir(dir.File("tree")));
    EXPECT_TRUE(fs::is_directory(dir.File("tree")));
    EXPECT_TRUE(fs::is_empty(dir.File("tree")));
    ASSERT_TRUE(GameUtility::SafeDeleteDir(dir.File("tree")));
    EXPECT_FALSE(fs::exists(dir.File("tree")));
    EXPECT_TRUE(GameUtility::SafeDeleteDir(dir.File("tree")));
}

TEST_F(GameUtilityTest, AFailingWriteIsLoggedWithItsPath) {
    // A plain file takes the place of the parent folder, so the folder cannot be created, whatever
    // rights the test runs with.
    const std::string blocker = dir.Write("blocker", "a file where a folder should be");
    EXPECT_FALSE(GameUtility::SafeWriteAllText(blocker + "/inside.txt", "x"));
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    EXPECT_TRUE(
        Logger::ErrorList()[0].starts_with("SafeWriteAllText failed! path = " + blocker + "/inside.txt with err = "))
        << Logger::ErrorList()[0];
}

// A version record is replaced whole or not at all: a write that breaks off midway keeps the old record.
TEST_F(GameUtilityTest, AWriteThatBreaksOffMidwayLeavesTheOldFile) {
    const std::string file = dir.Write("res_version.bytes", "1.0.0");
    {
        // The old record of 5 characters fits the limit and the new one of 40 does not. The inner
        // block ends the limit before the checks below do their own work.
        const test::FileSizeLimit limit(8);
        EXPECT_FALSE(GameUtility::SafeWriteAllText(file, "1.0.1 and a record longer than the limit"));
    }
    EXPECT_EQ(test::TempDir::Read(file), "1.0.0");
    // Listing the whole folder finds a leftover whatever its name is.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"res_version.bytes"}) << "no temporary file is left behind";
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    EXPECT_TRUE(Logger::ErrorList()[0].starts_with("SafeWriteAllText failed! path = " + file + " with err = "))
        << Logger::ErrorList()[0];
}

TEST_F(GameUtilityTest, FileListsFilterByExtensionOrPattern) {
    dir.Write("scripts/Main.LUA", "");
    dir.Write("scripts/sub/util.lua", "");
    dir.Write("scripts/sub/readme", "");
    dir.Write("scripts/data.bytes", "");
    const std::string root = dir.File("scripts");
    // Reduces full paths to sorted file names, because the order in which a folder is listed is
    // unspecified. It dereferences the optional directly, so the list has to be present.
    auto names = [](const std::optional<std::vector<std::string>>& files) {
        std::vector<std::string> result;
        for (const std::string& file : *files) result.push_back(fs::path(file).filename().string());
        std::sort(result.begin(), result.end());
        return result;
    };
    // The extension is compared without regard to case, and the search goes down into sub.
    EXPECT_EQ(names(GameUtility::GetSpecifyFilesInFolder(root, std::vector<std::string>{".lua"})),
              (std::vector<std::string>{"Main.LUA", "util.lua"}));
    // The last argument turns the filter around: everything without the extension is listed,
    // including readme, which has no extension at all.
    EXPECT_EQ(names(GameUtility::GetSpecifyFilesInFolder(root, std::vector<std::string>{".lua"}, true)),
              (std::vector<std::string>{"data.bytes", "readme"}));
    // The star takes til and the question mark takes the u of lua. A string_view selects the
    // pattern overload, a vector the extension one.
    EXPECT_EQ(names(GameUtility::GetSpecifyFilesInFolder(root, std::string_view("u*.l?a"))),
              (std::vector<std::string>{"util.lua"}));
    EXPECT_EQ(GameUtility::GetAllFilesInFolder(root)->size(), 4u);
    EXPECT_EQ(GameUtility::GetAllDirsInFolder(root)->size(), 1u);
}

TEST_F(GameUtilityTest, PathHelpers) {
    EXPECT_EQ(GameUtility::FormatToEnginePath("a\\b\\c.txt"), "a/b/c.txt");
    EXPECT_EQ(GameUtility::GetFileExtension("Lua/Common/Main.LUA"), ".lua");
    EXPECT_EQ(GameUtility::GetFileExtension("Lua/README"), "");
    // The pattern *.* also accepts a name without a dot.
    EXPECT_TRUE(GameUtility::MatchesWildcard("README", "*.*"));
    EXPECT_FALSE(GameUtility::MatchesWildcard("main.lua", "*.txt"));
}

class FullPathToAssetPathTest : public test::World {
protected:
    // Settings has to be static: it runs before the World base is constructed, when no member
    // function may be called on the object yet.
    FullPathToAssetPathTest() : World(Settings()) {}
    static eng::EngineSettings Settings() {
        eng::EngineSettings settings;
        settings.dataPath = "/game/data";
        return settings;
    }
};

TEST_F(FullPathToAssetPathTest, OnlyPathsBelowTheDataFolderMap) {
    EXPECT_EQ(GameUtility::FullPathToAssetPath("/game/data/ui/a.prefab"), "Assets/ui/a.prefab");
    // Backslashes are turned into slashes before the comparison, so both spellings give the same
    // asset path, with /game/data replaced by Assets.
    EXPECT_EQ(GameUtility::FullPathToAssetPath("\\game\\data\\ui\\a.prefab"), "Assets/ui/a.prefab");
    EXPECT_FALSE(GameUtility::FullPathToAssetPath("/elsewhere/ui/a.prefab"));
}

}  // namespace
}  // namespace thimbra
