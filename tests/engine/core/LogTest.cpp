/*
 * Checks the log's level filter and its file output, then the screen's resolution and safe area.
 * The log is shared by the whole process, so a test that changes its level, file or counts has to
 * put them back or reset them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Log;
using eng::LogLevel;

TEST(LogTest, LinesBelowTheMinimumLevelAreCountedButNotWritten) {
    thimbra::test::LogCapture capture;
    thimbra::test::TempDir dir;
    const std::string file = dir.File("engine.log");
    ASSERT_TRUE(Log::SetFile(file));
    Log::ResetCounts();
    // Must be set back before the test ends, or later tests in the same process would lose their
    // info lines.
    Log::SetMinLevel(LogLevel::Warning);
    Log::Info("quiet");
    Log::Warning("loud");
    Log::Error("louder");
    Log::SetMinLevel(LogLevel::Info);
    Log::SetFile("");

    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "loud");
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"louder"}));
    // The filtered line reached neither the capture nor the file, yet it is counted.
    EXPECT_EQ(Log::Count(LogLevel::Info), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    const std::string written = thimbra::test::TempDir::Read(file);
    EXPECT_EQ(written.find("quiet"), std::string::npos);
    EXPECT_NE(written.find("[warning] loud"), std::string::npos);
    EXPECT_NE(written.find("[error] louder"), std::string::npos);
}

TEST(LogTest, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(Log::SetFile("/nonexistent-folder/engine.log"));
    EXPECT_TRUE(Log::SetFile(""));
}

TEST(ScreenTest, SafeAreaDefaultsToTheWholeScreenAndBadResolutionsAreRefused) {
    eng::Screen screen;
    EXPECT_TRUE(screen.SetResolution(1280, 720, false));
    EXPECT_FALSE(screen.SetResolution(0, 720, false));
    // The refused call leaves the earlier resolution in place.
    EXPECT_EQ(screen.Width(), 1280);
    // No safe area has been set yet, so it follows the screen's width.
    EXPECT_EQ(screen.SafeArea().width, 1280);
    screen.SetSafeArea({44, 0, 1192, 720});
    EXPECT_EQ(screen.SafeArea().x, 44);
}

}  // namespace
