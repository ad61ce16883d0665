/*
 * Checks file writing and reading against a real temporary folder, with failures brought about
 * through the operating system: a file size limit, a folder in the target's place, a killed
 * process, a pipe. A write goes to a temporary file beside the target and replaces the target only
 * on commit, so most checks look at both the target's content and the names left in the folder.
 * Error texts are compared because callers are promised the path and the cause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <sys/stat.h>

#include "engine/core/AtomicFileWriter.h"
#include "engine/core/FileIo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using thimbra::test::TempDir;

// Lists one level only, so a subfolder shows as a single name. The iterator gives no fixed order;
// callers expecting more than one name must compare them unordered.
std::vector<std::string> FileNames(const TempDir& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(AtomicFileWriterTest, ReadersSeeTheOldFileUntilCommitAndTheWholeNewOneAfter) {
    TempDir folder;
    const std::string target = folder.Write("lua.bundle", "old content");
    AtomicFileWriter file;
    ASSERT_TRUE(file.Open(target)) << file.Error();
    // Half of the content is written at this point, yet the target must still read as before: the
    // bytes are in the temporary file.
    ASSERT_TRUE(file.Write("new ", 4));
    EXPECT_EQ(TempDir::Read(target), "old content");
    ASSERT_TRUE(file.Write("content", 7));
    ASSERT_TRUE(file.Commit()) << file.Error();

    EXPECT_EQ(ReadWholeFile(target, nullptr), "new content");
    EXPECT_THAT(FileNames(folder), ElementsAre("lua.bundle")) << "no temporary file is left behind";
}

// Each way a write can fail leaves what was there and no temporary file, and names the target.
TEST(AtomicFileWriterTest, AFailedWriteLeavesTheTargetAsItWas) {
    TempDir folder;
    const std::string file = folder.Write("report.json", "old report");
    std::string error;
    {
        // The limit lasts for this block only, so the later cases run without it. The text is
        // longer than 4 bytes, which makes the write itself fail.
        const thimbra::test::FileSizeLimit limit(4);
        EXPECT_FALSE(WriteFileAtomically(file, "a report longer than the limit", &error));
    }
    EXPECT_EQ(error, "cannot write '" + file + "': File too large");
    EXPECT_EQ(TempDir::Read(file), "old report");

    // A file cannot be renamed over a folder, so this case fails at the last step, when the
    // temporary file is already complete and has to be removed.
    const fs::path folderInTheWay = folder.Path() / "bundles";
    fs::create_directory(folderInTheWay);
    EXPECT_FALSE(WriteFileAtomically(folderInTheWay, "bytes", &error));
    EXPECT_THAT(error, HasSubstr("cannot replace '" + folderInTheWay.string() + "': "));
    EXPECT_TRUE(fs::is_directory(folderInTheWay));

    // With no parent folder the very first step fails, before a byte is written.
    const fs::path nowhere = folder.Path() / "missing" / "file";
    EXPECT_FALSE(WriteFileAtomically(nowhere, "bytes", &error));
    EXPECT_EQ(error, "cannot create a temporary file beside '" + nowhere.string() + "': No such file or directory");

    // Checked once after all three failures, so a temporary file left by the first two would show
    // up here.
    EXPECT_THAT(FileNames(folder), ::testing::UnorderedElementsAre("report.json", "bundles"));
}

// A process killed between Open and Commit leaves its temporary file; the next start removes it, and only it.
TEST(AtomicFileWriterTest, TheTemporaryFilesOfKilledWritersAreRemovedAndNothingElse) {
    TempDir folder;
    const std::string bundle = folder.Write("battle/prefabs.assetbundle", "in use");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter file;
        // The child reports trouble through its exit code, as a failed gtest assertion in it would
        // not reach the parent's results.
        if (!file.Open(bundle) || !file.Write("half a new", 10)) _exit(1);
        _exit(0);  // as SIGKILL would end it: no destructor runs
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path() / "battle")) {
        left.push_back(entry.path().filename().string());
    }
    // The bundle itself and the child's temporary file; without this check the removal below might
    // have nothing to remove.
    ASSERT_EQ(left.size(), 2u);
    // Names that only look alike stay.
    for (const char* name : {"notes.tmp.txt", "a.tmp.abcdefg", "a.tmp.abc-ef", ".tmp.abcdef", "a.tmp."}) {
        // Each name misses the temporary form in some way: a suffix of three, seven or no
        // characters, a dash among the six, or nothing before ".tmp.".
        folder.Write(name, "kept");
    }

    // The abandoned file lies in battle/, one level below the folder passed in, so the search has
    // to go into subfolders.
    EXPECT_EQ(RemoveAbandonedTemporaryFiles(folder.Path()), 1u);
    EXPECT_EQ(TempDir::Read(bundle), "in use");
    EXPECT_THAT(FileNames(folder), ::testing::UnorderedElementsAre("battle", "notes.tmp.txt", "a.tmp.abcdefg",
                                                                    "a.tmp.abc-ef", ".tmp.abcdef", "a.tmp."));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "battle"), fs::directory_iterator()), 1);
    // A folder that does not exist counts as nothing to remove, not as a failure.
    EXPECT_EQ(RemoveAbandonedTemporaryFiles(folder.Path() / "missing"), 0u);
}

// Files written without a flush are whole at once; flushing them together names the first that is gone.
TEST(FlushFilesTest, FlushesFilesWrittenWithoutAFlushAndNamesOneThatIsGone) {
    TempDir folder;
    std::vector<fs::path> files;
    std::string error;
    for (const char* name : {"a.assetbundle", "b.assetbundle"}) {
        files.push_back(folder.Path() / name);
        ASSERT_TRUE(WriteFileAtomicallyUnflushed(files.back(), name, &error)) << error;
        EXPECT_EQ(TempDir::Read(files.back()), name);
    }
    EXPECT_THAT(FileNames(folder), ::testing::UnorderedElementsAre("a.assetbundle", "b.assetbundle"));
    EXPECT_TRUE(FlushFiles(files, &error)) << error;
    EXPECT_TRUE(FlushFiles({}, &error));

    // The missing file goes between two that exist, so the error has to pick out the entry that
    // failed, not simply the first or last.
    files.insert(files.begin() + 1, folder.Path() / "gone.assetbundle");
    EXPECT_FALSE(FlushFiles(files, &error));
    EXPECT_EQ(error, "cannot flush '" + files[1].string() + "' to disk: No such file or directory");
}

// Only regular files within the limit are read; every other case is an error naming the path, and none waits.
TEST(ReadRegularFileTest, ReadsRegularFilesWithinTheLimitAndRefusesEverythingElse) {
    TempDir folder;
    const std::string file = folder.Write("bundle.bytes", "twelve bytes");
    // The limit is inclusive: 12 bytes pass a limit of 12 and are refused below at 11.
    EXPECT_EQ(ReadRegularFile(file, 12, nullptr), "twelve bytes");
    // An empty file is a success with an empty string, distinct from the empty result that means
    // an error.
    EXPECT_EQ(ReadRegularFile(folder.Write("empty", ""), 12, nullptr), "");

    std::string error;
    EXPECT_FALSE(ReadRegularFile(file, 11, &error));
    EXPECT_EQ(error, "'" + file + "' is larger than the limit of 11 bytes");
    EXPECT_FALSE(ReadRegularFile(folder.Path(), 100, &error));
    EXPECT_EQ(error, "'" + folder.Path().string() + "' is not a regular file");
    const fs::path pipe = folder.Path() / "pipe";
    // Opening a pipe to read normally blocks until someone opens it to write, and nobody here
    // does, so a reader that waited would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ReadRegularFile(pipe, 100, &error)) << "a pipe without a writer is refused, not waited on";
    EXPECT_EQ(error, "'" + pipe.string() + "' is not a regular file");
    EXPECT_FALSE(ReadRegularFile(folder.Path() / "missing", 100, &error));
    EXPECT_THAT(error, HasSubstr("missing' cannot be opened: No such file or directory"));
}

}  // namespace
}  // namespace eng
