// Requests against a real HTTP server on 127.0.0.1 and real files.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/src/assetbundles/BundleFiles.h"
#include "tests/src/assetbundles/ResourceWorld.h"

namespace thimbra {
namespace {

using namespace std::chrono_literals;

// Drives requesters by hand against a local server. The "/held" and "/halves" handlers stop at a
// gate, so a test can examine a request at a known point and let it go on with OpenGate. The 30
// second limit keeps a failed test from blocking a server thread forever.
class ResourceWebRequesterTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            server.WaitAtGate(30s);
            res.set_content("late", "text/plain");
        });
        server.Routes().Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again with the offset reached so far. At offset 0 it sends
            // 1000 bytes at once; at offset 1000 it waits for the gate, so the download rests at
            // exactly half of its 2000 bytes.
            res.set_content_provider(2 * kHalf, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == kHalf) server.WaitAtGate(30s);
                                         const std::string half(kHalf, 'x');
                                         return sink.write(half.data(), half.size());
                                     });
        });
        server.Start();
    }

    ResourceWebRequester* Request(const std::string& url, int timeout = 0, bool ab = false) {
        ResourceWebRequester* requester = ResourceWebRequester::Get();
        // The URL also serves as the requester's name, which is why the logged errors begin with
        // the URL.
        requester->Init(url, url, true, ab, timeout);
        requester->Start();
        return requester;
    }
    bool Finish(ResourceWebRequester* requester) {
        // These requesters are not handed to the manager, so nothing else updates them. Each check
        // calls Update first, because a finished transfer is noticed there.
        return StepUntil([&] {
            requester->Update();
            return requester->IsDone();
        });
    }

    static constexpr std::size_t kHalf = 1000;
    eng::test::LocalHttpServer server;
};

TEST_F(ResourceWebRequesterTest, AnErrorStatusIsItsStatusLineLoggedOnce) {
    const std::string url = server.Url("/missing");
    ResourceWebRequester* requester = Request(url);
    ASSERT_TRUE(Finish(requester));
    EXPECT_EQ(requester->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(requester->Progress(), 1.0f);
    // A further Update after the end must not log the error a second time.
    requester->Update();
    EXPECT_EQ(Errors(), std::vector<std::string>{url + ":HTTP/1.1 404 Not Found"});
    requester->Dispose();
}

TEST_F(ResourceWebRequesterTest, ARequesterThatWasNeverStartedWaits) {
    ResourceWebRequester* requester = ResourceWebRequester::Get();
    requester->Init("key", server.Url("/missing"), true, false, 0);
    // Frames and updates alone do not begin the transfer. Before Start there is no text at all,
    // whereas a request under way reports an empty text.
    StepFrames(3);
    requester->Update();
    EXPECT_FALSE(requester->IsDone());
    EXPECT_EQ(requester->Progress(), 0.0f);
    EXPECT_FALSE(requester->isAssetbundleVaild());
    EXPECT_FALSE(requester->text());
    EXPECT_EQ(requester->error(), "");
    requester->Dispose();
}

TEST_F(ResourceWebRequesterTest, TheTimeLimitEndsAHeldRequest) {
    // The gate stays closed until the checks are over, so the request can end in time only through
    // its own limit of 1.
    ResourceWebRequester* requester = Request(server.Url("/held"), 1);
    ASSERT_TRUE(Finish(requester));
    EXPECT_FALSE(requester->error().empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with(server.Url("/held") + ":")) << Errors()[0];
    // Frees the handler, which would otherwise go on waiting for up to 30 seconds.
    server.OpenGate();
    requester->Dispose();
}

TEST_F(ResourceWebRequesterTest, ProgressFollowsTheDownload) {
    ResourceWebRequester* requester = Request(server.Url("/halves"));
    EXPECT_EQ(requester->Progress(), 0.0f);
    // The first 1000 of 2000 bytes give 0.5. The other half is held back, so the exact comparison
    // below cannot race with the download.
    ASSERT_TRUE(StepUntil([&] { return requester->Progress() >= 0.5f; }));
    requester->Update();
    EXPECT_FALSE(requester->IsDone());
    EXPECT_EQ(requester->Progress(), 0.5f);
    server.OpenGate();
    ASSERT_TRUE(Finish(requester));
    EXPECT_EQ(requester->error(), "");
    EXPECT_EQ(requester->bytes()->size(), 2 * kHalf);
    requester->Dispose();
}

TEST_F(ResourceWebRequesterTest, BundleRequestsDecodeLocalFilesAndNameDamagedOnes) {
    // The space, "#" and "?" would be escaped or would end the path in a URL. The plain path has
    // to reach the file unchanged.
    const std::string good =
        dir.Write("odd folder #1?/good.assetbundle",
                  test::BundleFiles::BundleBytes({"good.assetbundle", {{"a.txt", "text", "hello"}}, {}}));
    ResourceWebRequester* requester = Request(good, 0, true);
    ASSERT_TRUE(Finish(requester));
    ASSERT_TRUE(requester->assetbundle()) << requester->error();
    EXPECT_EQ(requester->assetbundle()->LoadAsset<eng::TextAsset>("Assets/AssetsPackage/a.txt")->Text(), "hello");
    requester->Dispose();

    const std::string damaged = dir.Write("damaged.assetbundle", "THBN and then nothing useful");
    requester = Request(damaged, 0, true);
    // A damaged file still finishes the request; the failure shows as a missing bundle and one
    // logged error. That count also proves that the good file before it logged nothing.
    ASSERT_TRUE(Finish(requester));
    EXPECT_FALSE(requester->assetbundle());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("damaged.assetbundle"), std::string::npos) << Errors()[0];
    requester->Dispose();
}

// A file:// URL of the path with every byte but "/" percent-encoded.
std::string EveryByteEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The unsigned type matters for bytes from 0x80 up: as a negative char, the shift below would
    // give a negative index into the digits.
    for (const unsigned char c : path) {
        if (c == '/') {
            url += '/';
            continue;
        }
        url += '%';
        // The high four bits come first, then the low four: "n" is 0x6E and becomes "%6E".
        url += kHex[c >> 4];
        url += kHex[c & 15];
    }
    return url;
}

// A local file is read when the request starts but, like a transfer, is there only from the next frame on;
// one the web client must read (a percent-encoded file:// URL) keeps the same rhythm, and so do failures,
// whose errors stay the web client's.
TEST_F(ResourceWebRequesterTest, LocalFilesArriveOnTheNextFrameAsTransfersDo) {
    // The file starts with a three-byte UTF-8 mark. The text leaves it out and reads "hello",
    // while the raw bytes keep it, which makes 3 + 5 = 8.
    const std::string path = dir.Write("notes/hello.txt", "\xEF\xBB\xBFhello");
    for (const std::string& url : {path, "file://" + path, EveryByteEncoded(path)}) {
        ResourceWebRequester* requester = Request(url);
        // Update in the frame of the start must not finish the request, even if the file has
        // already been read. Until then the text is present but empty and progress is 0.
        requester->Update();
        EXPECT_FALSE(requester->IsDone()) << url;
        EXPECT_TRUE(requester->isAssetbundleVaild()) << url;
        EXPECT_EQ(requester->text(), std::optional<std::string_view>("")) << url;
        EXPECT_EQ(requester->Progress(), 0.0f) << url;
        // One frame is enough for all three spellings of the path, so callers see the same timing
        // whichever way the file is read.
        StepFrames(1);
        requester->Update();
        ASSERT_TRUE(requester->IsDone()) << url;
        EXPECT_EQ(requester->text(), std::optional<std::string_view>("hello")) << url;
        EXPECT_EQ(requester->bytes()->size(), 8u) << url;
        EXPECT_EQ(requester->error(), "") << url;
        requester->Dispose();
    }

    const std::string missing = dir.File("missing.txt");
    const std::string folder = dir.File("notes");
    // What cannot be read whole goes to the web client, whose transfers finish on its own thread.
    for (const std::string& url : {missing, folder}) {
        ResourceWebRequester* requester = Request(url);
        requester->Update();
        EXPECT_FALSE(requester->IsDone()) << url;
        // The number of frames is not fixed here because the transfer ends on another thread, so
        // the test polls instead of stepping once.
        ASSERT_TRUE(StepUntil([&] {
            requester->Update();
            return requester->IsDone();
        })) << url;
        EXPECT_NE(requester->error(), "") << url;
        requester->Dispose();
    }
    // The requests ran one after the other, so the errors are in the order of the list: the
    // missing file first, then the folder.
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("missing.txt"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[1].find("Not a regular file"), std::string::npos) << Errors()[1];
}

TEST_F(ResourceWebRequesterTest, PooledObjectsKeepTheirSequence) {
    ResourceWebRequester* first = ResourceWebRequester::Get();
    // The number belongs to the pooled object, not to one use of it, so it is the same after the
    // object has been returned and taken again.
    const int sequence = first->Sequence;
    first->Dispose();
    first->Dispose();
    ResourceWebRequester* again = ResourceWebRequester::Get();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Sequence, sequence);
    // If the second Dispose had put the object into the pool again, this Get would return it while
    // "again" still holds it.
    EXPECT_NE(ResourceWebRequester::Get(), first) << "a double Dispose must not hand the object out twice";
}

// A bundle loader's progress counts the awaited bundles that have arrived and the download progress of the ones
// still on their way: four awaited, one loaded, one half downloaded, two not started gives 0.375.
TEST_F(ResourceWebRequesterTest, BundleLoaderProgressAddsTheDownloadsInFlight) {
    // The leaf and its three dependencies make up the four awaited bundles. All of them are
    // written to the installed root, so the manifest lists them and d1 can be loaded from disk.
    const std::vector<test::BundleFiles::Bundle> bundles = {
        {"d1.assetbundle", {{"d1.txt", "text", "1"}}, {}},
        {"d2.assetbundle", {}, {}},
        {"d3.assetbundle", {}, {}},
        {"leaf.assetbundle", {}, {"d1.assetbundle", "d2.assetbundle", "d3.assetbundle"}},
    };
    ASSERT_EQ(test::BundleFiles::WriteRoot(InstalledRoot(), bundles), "");
    AssetBundleManager& manager = AssetBundleManager::Instance();
    // Initialization has to end before the load below, which takes the leaf's dependencies from
    // the manifest.
    ASSERT_TRUE(Run(manager.Initialize()));
    manager.SetDownloadUrl(server.Url("/"));
    server.Routes().Get("/d2.assetbundle", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(2 * kHalf, "application/octet-stream",
                                 [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == kHalf) server.WaitAtGate(30s);
                                     // The temporary string lives until the end of the full
                                     // expression, so its data stays valid while the sink writes
                                     // it.
                                     return sink.write(std::string(kHalf, 'x').data(), kHalf);
                                 });
    });
    // The pattern covers both names with one handler that sends nothing before the gate opens,
    // which keeps their progress at 0.
    server.Routes().Get(R"(/(d3|leaf)\.assetbundle)", [this](const httplib::Request&, httplib::Response& res) {
        server.WaitAtGate(30s);
        res.set_content("", "application/octet-stream");
    });
    std::vector<ResourceWebRequester*> downloads;
    // These downloads start before the loader is created, so it finds them already under way.
    // There is none for d1, which is therefore the one that can arrive while the gate is closed.
    for (const char* name : {"d2.assetbundle", "d3.assetbundle", "leaf.assetbundle"}) {
        downloads.push_back(manager.DownloadAssetFileAsync(name));
    }
    auto* loader = static_cast<AssetBundleAsyncLoader*>(manager.LoadAssetBundleAsync("leaf.assetbundle"));
    EXPECT_EQ(loader->waitingCount, 4);
    // The arrival of d1 and the first half of d2 can come in either order, so both must hold
    // before the sum is checked: (1 + 0.5 + 0 + 0) / 4 = 0.375.
    ASSERT_TRUE(StepUntil([&] { return loader->waitingList.size() == 3 && downloads[0]->Progress() == 0.5f; }));
    EXPECT_FLOAT_EQ(loader->Progress(), 0.375f);
    server.OpenGate();
    // One opening of the gate releases all three handlers. The downloads are disposed of only
    // after each has finished, and their content is not checked because the bodies are filler, not
    // bundles.
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(downloads.begin(), downloads.end(), [](auto* download) { return download->IsDone(); });
    }));
    for (ResourceWebRequester* download : downloads) download->Dispose();
}

}  // namespace
}  // namespace thimbra
