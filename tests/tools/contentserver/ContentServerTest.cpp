/*
 * Runs a content server over a temporary folder and checks its answers through a real HTTP client:
 * files byte for byte, refused paths, the URL list, throttling and failed starts. The fixture
 * writes the files before each test; StartServer then creates the server and a client connected to
 * its port. Get uses that client, so StartServer has to be called first. Tests of path resolution
 * and of failed starts call the server class directly.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/contentserver/ContentServer.h"

namespace thimbra::test {
namespace {

using tools::ContentServer;
using tools::ContentServerSettings;

// A served folder with a resource version and a bundle, beside a secret file that must stay out of reach.
class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lies one level above the served root, so a single ".." that got through would reach it.
        secret_ = temp_.Write("secret.txt", "do not serve");
        root_ = temp_.Path() / "server";
        // The carriage return makes a newline conversion on the way visible in the body
        // comparison.
        temp_.Write("server/AssetBundles/res_version.bytes", "1.0.5\r\n");
        bundle_.resize(300 * 1024);  // several chunks, every byte value
        // 31 is odd, so the pattern runs through all 256 values before it repeats: 0, 31, 62 and
        // so on, with i = 9 giving 279 % 256 = 23.
        for (std::size_t i = 0; i < bundle_.size(); ++i) bundle_[i] = static_cast<char>(i * 31 % 256);
        temp_.Write("server/AssetBundles/ui/view.assetbundle", bundle_);
    }

    // Replaces whatever root the settings carry with the fixture's folder. The returned reference
    // belongs to the fixture and becomes invalid if StartServer is called again in the same test.
    ContentServer& StartServer(ContentServerSettings settings = {}) {
        settings.root = root_;
        server_ = std::make_unique<ContentServer>(std::move(settings));
        std::string error;
        EXPECT_TRUE(server_->Start(error)) << error;
        // The port is asked of the started server, so Start has to come before this line.
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        return *server_;
    }

    // The result tests false only when no answer arrived; an answer such as 404 tests true and
    // carries its status. Tests assert on the result before they read a body.
    httplib::Result Get(const std::string& path) { return client_->Get(path.c_str()); }

    // Members are destroyed in reverse order, so the client goes first, then the server, and this
    // folder outlives both.
    TempDir temp_;
    std::string secret_;
    std::filesystem::path root_;
    std::string bundle_;
    std::unique_ptr<ContentServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(ContentServerTest, ServesTheFilesOfItsFolderByteForByte) {
    ContentServer& server = StartServer();
    EXPECT_GT(server.Port(), 0);
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/");

    auto version = Get("/AssetBundles/res_version.bytes");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->body, "1.0.5\r\n");
    auto bundle = Get("/AssetBundles/ui/view.assetbundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    EXPECT_EQ(bundle->body, bundle_);

    EXPECT_EQ(Get("/AssetBundles/missing.assetbundle")->status, 404);
    EXPECT_EQ(Get("/AssetBundles")->status, 404);  // folders are not listed
}

TEST_F(ContentServerTest, RefusesPathsThatLeaveTheFolder) {
    // The link leads out of the root without any ".." in the request, so it can be caught only by
    // resolving the path on disk.
    std::filesystem::create_directory_symlink(temp_.Path(), root_ / "AssetBundles" / "outside");
    StartServer();
    // Covers plain and nested "..", percent-encoded dots and slashes, the link made above and a
    // backslash as separator.
    for (const char* path : {"/../secret.txt", "/AssetBundles/../../secret.txt", "/%2e%2e/secret.txt",
                             "/AssetBundles/..%2f..%2fsecret.txt", "/AssetBundles/outside/secret.txt",
                             "/..\\secret.txt"}) {
        SCOPED_TRACE(path);
        auto result = Get(path);
        ASSERT_TRUE(result);
        // Any error status will do, because the cases may be turned down at different points; the
        // body must not hold the secret in any of them.
        EXPECT_GE(result->status, 400);
        EXPECT_EQ(result->body.find("do not serve"), std::string::npos);
    }
    // A ".." that stays inside is refused as well: requests never need one.
    EXPECT_EQ(Get("/AssetBundles/ui/../res_version.bytes")->status, 403);
}

TEST_F(ContentServerTest, ResolvesOnlyPathsInsideTheRoot) {
    // The expected path is built from the canonical root, so a link in the temporary folder's own
    // path cannot upset the comparison.
    const std::filesystem::path root = std::filesystem::canonical(root_);
    // Empty and "." segments are dropped, while a missing leading slash, a climb above the root
    // and an embedded NUL give nullopt.
    EXPECT_EQ(ContentServer::ResolveInside(root, "/AssetBundles//./res_version.bytes"),
              root / "AssetBundles" / "res_version.bytes");
    EXPECT_EQ(ContentServer::ResolveInside(root, "AssetBundles/res_version.bytes"), std::nullopt);
    EXPECT_EQ(ContentServer::ResolveInside(root, "/a/../../b"), std::nullopt);
    // The length is passed explicitly, since a view made from the bare literal would end at the
    // NUL and see only "/a".
    EXPECT_EQ(ContentServer::ResolveInside(root, std::string_view("/a\0b", 4)), std::nullopt);
}

TEST_F(ContentServerTest, AnswersTheUrlListAtTheReleaseAndTestPaths) {
    ContentServer& server = StartServer();
    // The query after the "?" must not keep the path from matching.
    for (const char* path : {"/thimbra/release/AssetBundleServerUrl.txt?1766400000000",
                             "/thimbra/test/AssetBundleServerUrl.txt?1766400000000"}) {
        SCOPED_TRACE(path);
        auto result = Get(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        const auto list = nlohmann::json::parse(result->body);
        EXPECT_EQ(list["NeedVersion"], "1.0.0");
        // The game appends "AssetBundles/" to the address and finds the folder's files there.
        EXPECT_EQ(list["Url"], server.Url());
        auto version = Get(list["Url"].get<std::string>().substr(server.Url().size() - 1) + "AssetBundles/res_version.bytes");
        EXPECT_EQ(version->body, "1.0.5\r\n");
    }
}

TEST_F(ContentServerTest, TheListPathsVersionAndAddressAreSettings) {
    ContentServerSettings settings;
    // One path ends in a slash and the other does not; both have to work.
    settings.releasePath = "/cdn/live/";
    settings.testPath = "/cdn/qa";
    settings.needVersion = "1.2.0";
    settings.resourceUrl = "http://cdn.example/res/";
    StartServer(settings);
    auto list = Get("/cdn/live/AssetBundleServerUrl.txt");
    ASSERT_TRUE(list);
    // The whole object is compared, so an additional key would fail too.
    EXPECT_EQ(nlohmann::json::parse(list->body),
              nlohmann::json({{"NeedVersion", "1.2.0"}, {"Url", "http://cdn.example/res/"}}));
    EXPECT_EQ(Get("/cdn/qa/AssetBundleServerUrl.txt")->status, 200);
    // Configured paths replace the default ones and are not served beside them.
    EXPECT_EQ(Get("/thimbra/release/AssetBundleServerUrl.txt")->status, 404);
}

// A throttled server sends the whole file, only slower: never before size / rate seconds have passed.
TEST_F(ContentServerTest, AThrottledAnswerIsWholeAndNoFasterThanItsRate) {
    const std::string file(3000, 'x');
    temp_.Write("server/AssetBundles/slow.bytes", file);
    ContentServerSettings settings;
    // 3000 bytes at 10000 bytes per second take 0.3 seconds, the 300 milliseconds expected below.
    // There is no upper limit, so a slow machine does not fail the test.
    settings.bytesPerSecond = 10000;
    StartServer(settings);
    const auto start = std::chrono::steady_clock::now();
    auto answer = Get("/AssetBundles/slow.bytes");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, file);
    EXPECT_GE(took, std::chrono::milliseconds(300));
}

TEST_F(ContentServerTest, StartFailsClearlyWithoutAFolderOrWithATakenPort) {
    ContentServerSettings missing;
    missing.root = temp_.Path() / "nowhere";
    // Built directly, because StartServer would replace the root and expects the start to succeed.
    ContentServer noFolder(missing);
    std::string error;
    EXPECT_FALSE(noFolder.Start(error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;

    ContentServer& first = StartServer();
    ContentServerSettings taken;
    taken.root = root_;
    // The first server is still listening, so its port is certain to be taken when the second one
    // starts.
    taken.port = first.Port();
    ContentServer second(taken);
    EXPECT_FALSE(second.Start(error));
    // `error` still holds the text of the first failure, so finding the port number shows that the
    // second Start wrote its own.
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
}

}  // namespace
}  // namespace thimbra::test
