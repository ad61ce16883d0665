/*
 * Covers the logger, the upload of its error list and the helper component that drives both from
 * the frame loop. A logged error is put in a list and, once the crash agent is started, also
 * handed to the agent. Every fifth tick posts a filled list to the report address and empties it,
 * and no further report leaves until the answer is in. Messages from worker threads wait for the
 * next frame on the main thread. The report address must be set before the helper's first frame,
 * or it does not report at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crash/CrashAgent.h"
#include "src/base/Logger.h"
#include "src/net/ErrorReport.h"
#include "src/net/LoggerHelper.h"
#include "src/base/URLSetting.h"
#include "tests/src/net/HttpTestServer.h"
#include "tests/src/net/NetWorld.h"
#include "tests/support/LogCapture.h"

namespace thimbra::test {
namespace {

using ::testing::ElementsAre;

class LoggerTest : public NetWorld {};

TEST_F(LoggerTest, FormatsErrorsOnlyWhenArgumentsAreGiven) {
    LogCapture capture;
    Logger::LogError("a {0}", 5);
    // Without arguments the text is taken literally, so the placeholder survives.
    Logger::LogError("a {0}");
    // Placeholders pick arguments by index and not by position: {1} is 2.5, {0} is x and {2}
    // prints as "True". {3} has no argument and stays as written.
    Logger::LogError("{1}-{0}-{2}-{3}", "x", 2.5, true);
    Logger::Assert(false, "x");
    Logger::Assert(false, "v={0}", 3);
    // An assertion that holds adds nothing, hence the five entries expected below from six calls.
    Logger::Assert(true, "never");
    EXPECT_THAT(Logger::ErrorList(), ElementsAre("a 5", "a {0}", "2.5-x-True-{3}", "Assert failed! Message:\nx",
                                                 "Assert failed! Message:\nv=3"));
    EXPECT_TRUE(capture.Lines().empty()) << "errors are listed, not printed";
}

TEST_F(LoggerTest, InformationLinesCarryATimeStampUnlessAValueIsLogged) {
    LogCapture capture;
    Logger::Log("hello {0}", "world");
    // A bare value takes the path without a time stamp, so the line is exactly "42".
    Logger::Log(42);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, eng::LogLevel::Info);
    EXPECT_TRUE(capture.Lines()[0].text.ends_with(" -- hello world")) << capture.Lines()[0].text;
    // ends_with() alone would also accept a line with nothing in front of the separator; the
    // length check proves that something precedes it.
    EXPECT_GT(capture.Lines()[0].text.size(), std::string(" -- hello world").size());
    EXPECT_EQ(capture.Lines()[1].text, "42");
}

TEST_F(LoggerTest, ErrorsReachTheCrashAgentOnlyOnceItIsStarted) {
    Logger::LogError("before start");
    EXPECT_EQ(eng::CrashAgent::Instance().ReportCount(), 0u);
    // Starting the agent does not hand over earlier errors: "before start" stays in the list but
    // is missing from the reports below.
    eng::CrashAgent::Instance().Start("0123456789");
    Logger::LogError("boom {0}", 1);
    Logger::AddError("");
    const std::vector<eng::HandledException> reports = eng::CrashAgent::Instance().Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].name, "LogError");
    EXPECT_EQ(reports[0].message, "error");
    EXPECT_EQ(reports[0].stackText, "boom 1");
    EXPECT_EQ(reports[1].stackText, "") << "an empty error still reaches the agent";
    EXPECT_THAT(Logger::ErrorList(), ElementsAre("before start", "boom 1")) << "but is not listed";
}

TEST_F(LoggerTest, TheErrorListKeepsTheMostRecentErrors) {
    // Two more than the limit are logged, so e0 and e1 are pushed out and e2 becomes the oldest
    // entry.
    for (std::size_t i = 0; i < Logger::kMaxListedErrors + 2; ++i) Logger::LogError("e{0}", i);
    ASSERT_EQ(Logger::ErrorList().size(), Logger::kMaxListedErrors);
    EXPECT_EQ(Logger::ErrorList().front(), "e2");
    EXPECT_EQ(Logger::ErrorList().back(), "e" + std::to_string(Logger::kMaxListedErrors + 1));
}

TEST_F(LoggerTest, AStackTraceFollowsTheTextLineByLine) {
    Logger::LogStackTrace("where");
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    const std::string& text = Logger::ErrorList()[0];
    ASSERT_TRUE(text.starts_with("where\r\n")) << text;
    ASSERT_TRUE(text.ends_with("\r\n"));
    // One "<file> <function>" line per frame; native frames have no file name.
    std::size_t frames = 0;
    // Starts after the "where" line and jumps from line start to line start. The check above that
    // the text ends in a line break matters: without it the last find() would give npos, and
    // adding 2 would wrap round to 1, so the loop would start over.
    for (std::size_t at = text.find("\r\n") + 2; at < text.size(); at = text.find("\r\n", at) + 2) {
        // With an empty file name, the space that separates file and function is the first
        // character of the line.
        EXPECT_EQ(text[at], ' ') << text;
        ++frames;
    }
    EXPECT_GE(frames, 2u);
}

TEST_F(LoggerTest, MemoryIsShownInWholeMebibytes) {
    // 52428800 / 1048576 is exactly 50. One byte short of a mebibyte gives 0, so the value is cut
    // and not rounded.
    EXPECT_EQ(Logger::MemoryText(52428800), "50 mb");
    EXPECT_EQ(Logger::MemoryText(1048575), "0 mb");
    EXPECT_TRUE(Logger::useMemory().ends_with(" mb"));
    EXPECT_EQ(Logger::useTime(), 0);
}

// ----- the report -----

class ErrorReportTest : public NetWorld {
protected:
    void SetUp() override {
        ErrorReport::Install();
        server.Routes().Post("/report", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            // Holds the answer back long enough for a test to log and tick while its upload is in
            // flight.
            if (holdAnswers) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.status = failAnswers ? 500 : 200;
        });
        server.Start();
        // Takes the place of the empty address left by the base fixture; the helper depends on its
        // being there when it starts.
        URLSetting::REPORT_ERROR_URL = server.Url("/report");
    }

    // Ticks the logger directly, so these tests need neither the helper nor any game time to pass.
    void Tick(int times) {
        for (int i = 0; i < times; ++i) Logger::CheckReportError();
    }

    HttpTestServer server;
    // Both flags are written by the test and read on a server thread, hence atomic.
    std::atomic<bool> holdAnswers{false};
    std::atomic<bool> failAnswers{false};
};

TEST_F(ErrorReportTest, EveryFifthTickPostsTheListedErrorsInOneBody) {
    Logger::LogError("one");
    Logger::LogError("two {0}", 2);
    Logger::LogError("three");
    Tick(4);
    StepFrames(2);
    EXPECT_TRUE(server.Requests().empty()) << "ticks 1-4 do nothing";
    EXPECT_EQ(Logger::ReportCounter(), 4);
    Tick(1);
    // The list is emptied as the report is posted and not when the answer arrives: no frame has
    // been stepped since the fifth tick.
    EXPECT_TRUE(Logger::ErrorList().empty());
    EXPECT_EQ(Logger::ReportCounter(), 0);
    ASSERT_TRUE(StepUntil([&] { return Logger::CanTakeError(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    // The separator follows each error, the last one included.
    EXPECT_EQ(server.Requests()[0].body, "one | \ntwo 2 | \nthree | \n");
}

TEST_F(ErrorReportTest, AnEmptyListSendsNothingAndTheCounterWrapsAfterAThousand) {
    Tick(1005);
    EXPECT_EQ(Logger::ReportCounter(), 0);
    StepFrames(2);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ErrorReportTest, ErrorsLoggedDuringAnUploadGoWithTheNextReport) {
    holdAnswers = true;
    Logger::LogError("first");
    Tick(5);
    EXPECT_FALSE(Logger::CanTakeError());
    // Logging goes on while an upload is open; the error simply waits in the list, since what was
    // posted has already left it.
    Logger::LogError("second");
    Tick(5);  // the upload is still in flight: nothing goes
    EXPECT_THAT(Logger::ErrorList(), ElementsAre("second"));
    ASSERT_TRUE(StepUntil([&] { return Logger::CanTakeError(); }));
    Tick(5);
    // The request is recorded before the handler sleeps, so its count reaches 2 while the answer
    // is still pending. CanTakeError() adds the wait for that answer.
    ASSERT_TRUE(StepUntil([&] { return Logger::CanTakeError() && server.Requests().size() == 2; }));
    EXPECT_EQ(server.Requests()[0].body, "first | \n");
    EXPECT_EQ(server.Requests()[1].body, "second | \n");
}

TEST_F(ErrorReportTest, AFailedUploadLosesItsErrorsAndReportsGoOn) {
    failAnswers = true;
    Logger::LogError("lost");
    Tick(5);
    // An error status ends the upload just as a good answer does; otherwise one failure would
    // block all later reports.
    ASSERT_TRUE(StepUntil([&] { return Logger::CanTakeError(); }));
    failAnswers = false;
    Logger::LogError("next");
    Tick(5);
    ASSERT_TRUE(StepUntil([&] { return Logger::CanTakeError() && server.Requests().size() == 2; }));
    // "lost" is absent: the errors of a failed upload are not put back in the list.
    EXPECT_EQ(server.Requests()[1].body, "next | \n");
}

TEST_F(ErrorReportTest, TheHelperTicksOnceASecondOfGameTimeFromOneSecondAfterStart) {
    LoggerHelper& helper = LoggerHelper::Instance();
    EXPECT_EQ(helper.Owner().Name(), "LoggerHelper");
    EXPECT_EQ(helper.Owner().GetTransform().Parent()->Owner().Name(), "Boot");
    EXPECT_EQ(&LoggerHelper::Instance(), &helper);
    StepFrames(1, 0.25f);  // start
    EXPECT_TRUE(helper.IsReporting());
    Logger::LogError("late");
    // 15 frames of 0.25 s make 3.75 s since the start, so ticks have come at 1, 2 and 3 s. The
    // next frame reaches 4 s and the fourth tick. 0.25 is exact in binary, so the sums carry no
    // rounding error that could shift a tick.
    StepFrames(4 * 4 - 1, 0.25f);  // 4 s of game time after start, less one frame: four ticks
    EXPECT_EQ(Logger::ReportCounter(), 3);
    StepFrames(1, 0.25f);
    EXPECT_EQ(Logger::ReportCounter(), 4);
    StepFrames(4, 0.25f);  // fifth tick: the report leaves
    EXPECT_TRUE(Logger::ErrorList().empty());
    ASSERT_TRUE(StepUntil([&] { return server.Requests().size() == 1; }));
    EXPECT_EQ(server.Requests()[0].body, "late | \n");
}

TEST_F(ErrorReportTest, TheHelperCapturesTheEnginesErrorsButNotItsWarnings) {
    LoggerHelper::Startup();
    // One frame lets the helper start before the engine messages below are logged.
    StepFrames(1);
    LogCapture capture;
    eng::Log::Error("engine trouble");
    eng::Log::Warning("just a warning");
    std::thread worker([] { eng::Log::Error("from a worker"); });
    // After the join the worker's error has certainly been logged, so its absence from the first
    // check shows that it is waiting for a frame. The main thread's own error is listed at once.
    worker.join();
    EXPECT_THAT(Logger::ErrorList(), ElementsAre("engine trouble \n"));
    StepFrames(1);
    EXPECT_THAT(Logger::ErrorList(), ElementsAre("engine trouble \n", "from a worker \n"));
}

// Leaves the report address empty, as the base fixture cleared it; handing messages over to the
// main thread must work without it.
class LoggerHandOverTest : public NetWorld {};

TEST_F(LoggerHandOverTest, WithoutAReportAddressNothingIsCapturedOrTicked) {
    LoggerHelper& helper = LoggerHelper::Instance();
    StepFrames(10, 1.0f);
    EXPECT_FALSE(helper.IsReporting());
    eng::Log::SetConsoleEnabled(false);
    eng::Log::Error("engine trouble");
    // The console switch is process-wide, so it is turned back on for the tests that follow.
    eng::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(Logger::ErrorList().empty());
    EXPECT_EQ(Logger::ReportCounter(), 0);
}

TEST_F(LoggerHandOverTest, ErrorsFromWorkerThreadsAreListedInTheNextFrameInOrder) {
    LoggerHelper::Startup();
    StepFrames(1);
    constexpr int kThreads = 4;
    constexpr int kEach = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop variable changes while the thread runs.
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Logger::LogErrorToMainThread("t{0} #{1}", t, i);
            Logger::LogToMainThread("info from t{0}", t);
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_TRUE(Logger::ErrorList().empty()) << "nothing is listed off the main thread";
    // Created after the workers have ended and before the frame, so it sees only what the
    // hand-over prints.
    LogCapture capture;
    StepFrames(1);
    // The list limit must be at least 4 * 50 = 200 for this to hold.
    ASSERT_EQ(Logger::ErrorList().size(), static_cast<std::size_t>(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {
        // Order is kept within one thread, but the threads may interleave freely. So each thread's
        // entries are picked out by prefix and must count up from 0 to 49 without a gap.
        int next = 0;
        for (const std::string& error : Logger::ErrorList()) {
            if (error.starts_with("t" + std::to_string(t) + " ")) {
                EXPECT_EQ(error, "t" + std::to_string(t) + " #" + std::to_string(next));
                ++next;
            }
        }
        EXPECT_EQ(next, kEach);
    }
    EXPECT_EQ(capture.Lines().size(), static_cast<std::size_t>(kThreads)) << "information lines are printed";
}

TEST_F(LoggerHandOverTest, DisposeDropsWhatWasNotHandedOverYet) {
    LoggerHelper& helper = LoggerHelper::Instance();
    StepFrames(1);
    Logger::LogErrorToMainThread("dropped");
    // Disposal comes before the frame that would have listed the error, so the queued entry has to
    // vanish with the helper.
    helper.Dispose();
    StepFrames(1);
    EXPECT_TRUE(Logger::ErrorList().empty());
}

}  // namespace
}  // namespace thimbra::test
