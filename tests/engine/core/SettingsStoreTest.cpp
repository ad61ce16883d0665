/*
 * Runs a settings store against files in a temporary folder: typed values, a process that ends
 * without closing, a damaged file and a path that cannot be opened. Where values must last, one
 * store writes and a second one opened on the same path reads, so the answer comes from the file.
 * The two failure tests also count logged errors, and each expects exactly one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using eng::SettingsStore;

TEST(SettingsStoreTest, ValuesOfEachTypeRoundTripAndWrongTypesReadAsDefault) {
    thimbra::test::TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.File("settings.db")));
    store.SetInt("QualityLevel", 2);
    store.SetFloat("volume", 0.75f);
    store.SetString("name", "it's \"quoted\"; DROP TABLE settings; --");
    EXPECT_EQ(store.GetInt("QualityLevel"), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "it's \"quoted\"; DROP TABLE settings; --");
    // A stored float is not converted for an int read: the caller's default of -1 comes back, not
    // 0 or a rounded 0.75.
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    store.DeleteKey("volume");
    EXPECT_FALSE(store.HasKey("volume"));
}

TEST(SettingsStoreTest, ValuesSurviveTheProcessDyingWithoutClosing) {
    thimbra::test::TempDir dir;
    const std::string path = dir.File("settings.db");
    // The child only writes; the checks stay in the parent, since a gtest failure recorded in the
    // child would not reach the parent's results.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store;
        store.Open(path);
        store.SetInt("update_fail_key", 3);
        store.SetString("channel", "taptap");
        _exit(0);  // no destructor, no Save: as if the process was killed
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("update_fail_key"), 3);
    EXPECT_EQ(reopened.GetString("channel"), "taptap");
}

TEST(SettingsStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    thimbra::test::TempDir dir;
    const std::string path = dir.Write("settings.db", std::string(4096, '\x5a'));
    thimbra::test::LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_FALSE(store.HasKey("anything"));
    store.SetInt("after", 1);

    // Opened while the first store still exists. The error count stays at one, so the replacement
    // file opens without a complaint.
    SettingsStore reopened;
    EXPECT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SettingsStoreTest, AnUnwritableLocationKeepsSettingsInMemory) {
    thimbra::test::TempDir dir;
    // A plain file stands where a folder is needed, so opening fails whatever rights the user
    // running the test has.
    const std::string blocker = dir.Write("file", "not a folder");
    thimbra::test::LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(blocker + "/settings.db"));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("key", 5);
    EXPECT_EQ(store.GetInt("key"), 5);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
