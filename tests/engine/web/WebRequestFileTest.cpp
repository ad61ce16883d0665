/*
 * Exercises the web client where files are involved: reading file URLs, and saving a response body
 * to a file instead of memory. The saving tests share a local server, a temporary folder and one
 * target path, and each looks at both the request's outcome and the names left in the folder. That
 * second look is what catches partial or temporary files. Requests are stepped to their end before
 * they are checked, except where the failure or abort is expected at once.
 */
#include "engine/web/WebClient.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/engine/web/StepUntilDone.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::StepUntilDone;
using thimbra::test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// Directory iteration has no fixed order, so a test that expects several files must compare
// without regard to order.
std::vector<std::string> FileNames(const TempDir& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
    return names;
}

std::string FileUrl(const std::filesystem::path& path) { return "file://" + path.string(); }

TEST(WebRequestFileUrlTest, ReadsALocalFile) {
    TempDir folder;
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "1" of the version would become part of \xBF.
    const std::string path = folder.Write("res_version.bytes", "\xEF\xBB\xBF" "1.0.5\n");
    WebClient client;

    auto request = client.Send({.url = FileUrl(path)});
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    // No HTTP exchange took place, so the code stays 0 even though the request succeeded.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_EQ(request->Bytes(), "\xEF\xBB\xBF" "1.0.5\n");
    EXPECT_EQ(request->Text(), "1.0.5\n") << "text leaves the byte-order mark out";
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
}

TEST(WebRequestFileUrlTest, MissingFileOrFolderFails) {
    TempDir folder;
    WebClient client;

    auto missing = client.Send({.url = FileUrl(folder.Path() / "absent.bytes")});
    // The folder does exist, so it is refused with a message of its own rather than the one for a
    // file that can't be opened.
    auto aFolder = client.Send({.url = FileUrl(folder.Path())});
    ASSERT_TRUE(StepUntilDone(client, *missing));
    ASSERT_TRUE(StepUntilDone(client, *aFolder));

    EXPECT_EQ(missing->Status(), WebRequestStatus::TransferError);
    EXPECT_THAT(missing->Error(), HasSubstr("Couldn't open file"));
    EXPECT_EQ(aFolder->Status(), WebRequestStatus::TransferError);
    EXPECT_EQ(aFolder->Error(), "Not a regular file: " + FileUrl(folder.Path()));
}

class SaveToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Routes().Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("bundle bytes", "application/octet-stream");
        });
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such bundle", "text/plain");
        });
        server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // Keeps the response back for as long as the gate is shut, so a request to this route
            // is still under way when a test aborts it or lets it time out.
            server.WaitAtGate(30s);
            res.set_content("late", "text/plain");
        });
        server.Start();
    }

    std::shared_ptr<WebRequest> Download(const std::string& path) {
        return client.Send({.url = server.Url(path), .saveToFile = target});
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    // The target path is built from the folder and must be declared after it.
    LocalHttpServer server;
    WebClient client;
    TempDir folder;
    std::filesystem::path target = folder.Path() / "ui.bundle";
};

TEST_F(SaveToFileTest, SuccessWritesTheFileAndNothingElse) {
    // The old content is longer than the new (16 bytes against 12), so a file overwritten without
    // being cut short would show a leftover tail.
    folder.Write("ui.bundle", "previous version");
    auto request = Download("/bundle");
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(TempDir::Read(target), "bundle bytes");
    EXPECT_EQ(request->Bytes(), "") << "the body went to the file";
    EXPECT_EQ(request->DownloadedBytes(), 12u);
    EXPECT_THAT(FileNames(folder), ElementsAre("ui.bundle"));
}

// Only a successful body belongs in the target. An error page stays in memory, where the caller
// can read what the server said.
TEST_F(SaveToFileTest, ErrorStatusLeavesNoFileAndKeepsTheBodyInMemory) {
    auto request = Download("/missing");
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_EQ(request->Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->Text(), "no such bundle");
    EXPECT_THAT(FileNames(folder), ElementsAre());
}

TEST_F(SaveToFileTest, FailuresKeepAnExistingFileUntouched) {
    folder.Write("ui.bundle", "previous version");
    auto missing = Download("/missing");
    auto aborted = Download("/held");
    // The gate stays shut, so 0.3 s runs out long before the handler's 30 s and the time-out is
    // what ends this request.
    auto timedOut = client.Send({.url = server.Url("/held"), .timeoutSeconds = 0.3, .saveToFile = target});
    ASSERT_TRUE(StepUntilDone(client, *missing));
    // Aborted while the third request may still be running towards the same target, so ending one
    // must not disturb the file for the others.
    aborted->Abort();
    ASSERT_TRUE(StepUntilDone(client, *timedOut));

    EXPECT_EQ(missing->Status(), WebRequestStatus::HttpError);
    EXPECT_EQ(aborted->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(timedOut->Status(), WebRequestStatus::TimedOut);
    EXPECT_EQ(TempDir::Read(target), "previous version");
    EXPECT_THAT(FileNames(folder), ElementsAre("ui.bundle")) << "no temporary file is left behind";
}

TEST_F(SaveToFileTest, FileUrlCanBeSavedToo) {
    const std::string source = folder.Write("source.bytes", "local content");
    // The source is a local file and the target another, so saving works as a copy without any
    // server.
    auto request = client.Send({.url = FileUrl(source), .saveToFile = target});
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(TempDir::Read(target), "local content");
    EXPECT_THAT(FileNames(folder), UnorderedElementsAre("source.bytes", "ui.bundle"));
}

TEST_F(SaveToFileTest, UnwritableFolderFailsAtOnceNamingTheFile) {
    const auto nowhere = folder.Path() / "no-such-folder" / "ui.bundle";
    auto request = client.Send({.url = server.Url("/bundle"), .saveToFile = nowhere});

    // No Step comes before this check: a target that can't be opened fails the request within
    // Send.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
    EXPECT_THAT(request->Error(), HasSubstr(nowhere.string()));
    EXPECT_THAT(request->Error(), HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace eng
