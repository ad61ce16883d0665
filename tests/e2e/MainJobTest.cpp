// The whole launch through gamehost against content servers on 127.0.0.1: the demo's server folder as built,
// copies of it with one fault each, and a server of the test's own for faults that depend on the request.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/AtomicFileWriter.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"
#include "tools/contentserver/ContentServer.h"

namespace {

namespace fs = std::filesystem;

// The demo's server folder is looked up beside the gamehost binary, so both paths follow from
// THIMBRA_GAMEHOST alone.
const fs::path kHostFolder = fs::path(THIMBRA_GAMEHOST).parent_path();
const fs::path kDemoServer = kHostFolder / "demo-server";

// One finished run: the exit code and output of the command, with the JSON report the host wrote.
// The report stays null when no file was written. value() throws on anything but an object, so a
// run without a usable report fails the test instead of passing with defaults.
struct HostRun : thimbra::test::CommandRun {
    nlohmann::json report;

    // -1 is no possible count, so a report without the key fails a check for 0 as well as one for
    // 2.
    int Downloaded() const { return report.value("bundlesDownloaded", -1); }
    // The const operator[] cannot add a missing key, so "resVersion" itself has to be in the
    // report. Only the entry inside it may be absent; it then reads as "" and equals no expected
    // version.
    std::string ResVersion(const char* which) const { return report["resVersion"].value(which, ""); }
    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
    std::string LastLine() const {
        // With "a\nb\n\n" the last character that is no newline is at 2, so this keeps "a\nb" and
        // the next line returns "b". When nothing is found, npos + 1 wraps to 0: a single line
        // comes back whole and empty output gives "".
        const std::string trimmed = output.substr(0, output.find_last_not_of('\n') + 1);
        return trimmed.substr(trimmed.find_last_of('\n') + 1);
    }
};

// Flips one byte in the middle of a file.
void Tamper(const fs::path& path) {
    std::string bytes = thimbra::test::TempDir::Read(path);
    // A failed ASSERT leaves only this helper, which is why it has to return void; the calling
    // test goes on with the failure recorded. An empty file has no byte to flip.
    ASSERT_FALSE(bytes.empty()) << path;
    // XOR with a value other than zero always changes the byte, and the file keeps its size, so
    // only a check of the content can notice.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    thimbra::test::TempDir::WriteTo(path, bytes);
}

// Runs gamehost as a separate process on folders that are new for each test. `data` is the host's
// data folder and outlives the single run, so a second RunHost in the same test sees what the
// first one stored. `servers` holds the damaged server copies and the report, apart from `data`,
// so that scans of `data` meet only what the host put there.
class MainJobTest : public ::testing::Test {
protected:
    fs::path Persistent(const std::string& name) const { return data.Path() / "AssetBundles" / name; }

    // A copy of the demo's server folder that a test may damage.
    fs::path CopyOfDemoServer() {
        // The folder name is fixed, so a test can call this once: a second recursive copy would
        // meet existing files, which fs::copy reports as an error unless told to skip or overwrite
        // them.
        const fs::path copy = servers.Path() / "server";
        fs::copy(kDemoServer, copy, fs::copy_options::recursive);
        return copy;
    }

    // Runs gamehost in `workingDir` (else in the test's own).
    HostRun RunHost(const std::string& arguments, const fs::path& workingDir = {}) const {
        const std::string reportFile = (servers.Path() / "report.json").string();
        // A host that dies before it writes its report must not be judged by the report of the run
        // before. Removing a file that does not exist is no error.
        fs::remove(reportFile);
        const std::string changeDir = workingDir.empty() ? "" : "cd '" + workingDir.string() + "' && ";
        // Unattended retries wait no time unless the test asks for it.
        const std::string retryWait = arguments.find("--retry-wait ") == std::string::npos ? "--retry-wait 0 " : "";
        // Standard input comes from /dev/null, so nobody can answer a prompt and the run is
        // unattended. Standard error joins standard output in one stream, which lets tests search
        // both at once and compare which line came first.
        const std::string command = changeDir + std::string(THIMBRA_GAMEHOST) + " --data-dir " + data.Path().string() +
                                    " --report " + reportFile + " --frames-after-start 5 " + retryWait + arguments +
                                    " </dev/null 2>&1";
        HostRun run;
        // Assigns only the CommandRun part of `run`; the report is filled in separately.
        static_cast<thimbra::test::CommandRun&>(run) = thimbra::test::RunCommand(command);
        // The last argument turns parse exceptions off: a malformed report becomes a discarded
        // value, and the run's output is still returned to the test.
        if (fs::exists(reportFile)) run.report = nlohmann::json::parse(thimbra::test::TempDir::Read(reportFile), nullptr, false);
        return run;
    }

    thimbra::test::TempDir data;
    thimbra::test::TempDir servers;
};

// Three runs share one data folder. The first goes from 1.0.0 to 1.0.1 with 2 bundles, the second
// starts at 1.0.1 and downloads 0, and the third, with --reset, downloads the same 2 again.
TEST_F(MainJobTest, FirstRunDownloadsTheNewerResourcesAndTheSecondFindsNothingToDo) {
    const HostRun first = RunHost("");
    // ASSERT rather than EXPECT, because the checks below read a report that a failed run may not
    // have written.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.report["gameStarted"]) << first.output;
    EXPECT_EQ(first.ResVersion("installed"), "1.0.0");
    EXPECT_EQ(first.ResVersion("before"), "1.0.0");
    EXPECT_EQ(first.ResVersion("after"), "1.0.1");
    // The overlay changes one script and one template: the script bundle and the template's bundle.
    EXPECT_EQ(first.Downloaded(), 2);
    EXPECT_GT(first.report["bytesDownloaded"].get<int>(), 0);
    EXPECT_EQ(first.report["errors"], 0) << first.report["errorsLogged"].dump();
    EXPECT_TRUE(first.Printed("notice: 更新提示")) << first.output;
    EXPECT_TRUE(first.Printed("2/2 bundles")) << first.output;
    // The scripts were restarted on the new bundle before the game started.
    EXPECT_TRUE(first.Printed("GameMain.Start 1.0.1")) << first.output;
    EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("res_version.bytes")), "1.0.1");
    // The manifest is a file with the same name as the folder it lies in, hence the doubled name.
    // It and both bundles must match the server's files byte for byte.
    EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("AssetBundles")), thimbra::test::TempDir::Read(kDemoServer / "AssetBundles" / "AssetBundles"));
    EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("lua.assetbundle")), thimbra::test::TempDir::Read(kDemoServer / "AssetBundles" / "lua.assetbundle"));
    EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("battle/prefabs.assetbundle")),
              thimbra::test::TempDir::Read(kDemoServer / "AssetBundles" / "battle" / "prefabs.assetbundle"));
    // A file whose name holds the infix is the temporary side of an atomic write. None may be left
    // once the run has ended.
    for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(eng::kAtomicWriteInfix), std::string::npos) << entry.path();
    }

    const HostRun second = RunHost("");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.Downloaded(), 0);
    EXPECT_EQ(second.ResVersion("before"), "1.0.1");
    // With no update to offer, the second run has no tip to answer.
    EXPECT_EQ(second.report["tipsAnswered"], 0);
    EXPECT_TRUE(second.Printed("GameMain.Start 1.0.1")) << second.output;

    // --reset forgets the update: the next run downloads again.
    const HostRun reset = RunHost("--reset");
    ASSERT_EQ(reset.exitCode, 0) << reset.output;
    EXPECT_EQ(reset.Downloaded(), 2);
}

TEST_F(MainJobTest, AnUncappedRunUpdatesAndStartsTheGameToo) {
    // The expected result equals that of the first run in the test above, so --uncapped may change
    // how the run goes but not what it installs.
    const HostRun run = RunHost("--uncapped");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.report["gameStarted"]) << run.output;
    EXPECT_EQ(run.Downloaded(), 2);
    EXPECT_EQ(run.ResVersion("after"), "1.0.1");
    EXPECT_EQ(run.report["errors"], 0) << run.report["errorsLogged"].dump();
}

// A port that takes connections into its backlog and never answers: requests to it only end by their limit.
class SilentPort {
public:
    SilentPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port in `address` is 0 at first, which lets the system pick a free one; getsockname
        // then reads back which it was. The steps are chained, so when one fails port_ stays 0 and
        // Ready() returns false.
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(socket_, 16) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentPort() { ::close(socket_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool Ready() const { return port_ != 0; }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST_F(MainJobTest, AnUnreachableServerStartsTheGameOnTheInstalledContent) {
    SilentPort silent;
    ASSERT_TRUE(silent.Ready());
    // Nothing listens on port 9 of 127.0.0.1; the silent port never answers, so the 3 s limit ends the request.
    for (const std::string& url : {std::string("http://127.0.0.1:9"), silent.Url()}) {
        SCOPED_TRACE(url);
        // --reset lets the second address start from the installed state too, whatever the first
        // run left in the data folder.
        const HostRun run = RunHost("--reset --content-url " + url);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.report["gameStarted"]);
        EXPECT_EQ(run.Downloaded(), 0);
        EXPECT_EQ(run.ResVersion("after"), "1.0.0");
        EXPECT_TRUE(run.Printed("GameMain.Start 1.0.0")) << run.output;
    }
}

// "AssetBundles/" in the working directory looks like the server folder the flow falls back to without a URL list;
// here it even holds a whole signed server version. No resource server is known, so nothing may come from it.
TEST_F(MainJobTest, WithoutTheUrlListNothingIsTakenFromTheWorkingDirectory) {
    const fs::path workingDir = servers.Path() / "cwd";
    fs::create_directories(workingDir);
    // Copying into a folder that exists puts the content of the source straight into it, so the
    // bundles land in cwd/AssetBundles and not one level deeper.
    fs::copy(kDemoServer, workingDir, fs::copy_options::recursive);
    // Guards the test itself: without the bait in place, the checks below would pass and prove
    // nothing.
    ASSERT_TRUE(fs::exists(workingDir / "AssetBundles" / "res_version.bytes"));
    const HostRun run = RunHost("--reset --content-url http://127.0.0.1:9", workingDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.report["gameStarted"]) << run.output;
    EXPECT_EQ(run.Downloaded(), 0);
    EXPECT_EQ(run.ResVersion("after"), "1.0.0");
    EXPECT_EQ(run.report["tipsAnswered"], 0) << run.output;
    EXPECT_TRUE(run.Printed("GameMain.Start 1.0.0")) << run.output;
}

TEST_F(MainJobTest, ServersThatOfferNoUpdate) {
    // An empty serverResVersion leaves the copy's own version file as it is, which still names the
    // newer 1.0.1.
    struct Case {
        const char* what;
        std::string needVersion;
        std::string serverResVersion;
    };
    // In the first two cases newer resources are there to be had, yet none may be taken, because
    // needVersion does not match the package's 1.0.0. "1.0.00" counts as no match although its
    // numbers are equal. The third case matches the application but has nothing newer.
    const Case cases[] = {
        {"the server requires a newer application", "9.0.0", ""},
        {"the server requires the same version written differently", "1.0.00", ""},
        {"the server has the same resource version", "1.0.0", "1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the folder name, so each case damages a copy of its own.
        const fs::path root = servers.Path() / c.what;
        fs::copy(kDemoServer, root, fs::copy_options::recursive);
        if (!c.serverResVersion.empty()) thimbra::test::TempDir::WriteTo(root / "AssetBundles" / "res_version.bytes", c.serverResVersion);
        // The manifest is gone: a flow that asked for it would fail loudly.
        fs::remove(root / "AssetBundles" / "AssetBundles");
        thimbra::tools::ContentServerSettings settings;
        settings.root = root;
        settings.needVersion = c.needVersion;
        // The server runs inside the test process and lives until the end of this iteration, so it
        // outlasts the gamehost run below. It has to be started before its URL is asked for.
        thimbra::tools::ContentServer server(settings);
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        std::string base = server.Url();
        // The other tests pass --content-url a base without a slash at the end; dropping the last
        // character brings this URL into that form.
        base.pop_back();
        const HostRun run = RunHost("--reset --content-url " + base);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.report["gameStarted"]);
        EXPECT_EQ(run.Downloaded(), 0);
        EXPECT_EQ(run.ResVersion("after"), "1.0.0");
        EXPECT_EQ(run.report["errors"], 0) << run.report["errorsLogged"].dump();
    }
}

TEST_F(MainJobTest, ABundleThatCannotBeHadFailsTheUpdateAndKeepsTheInstalledVersion) {
    // `damage` is a plain function pointer, which the lambdas below convert to only because they
    // capture nothing. `logged` is a piece of text that must turn up among the errors in the
    // report.
    struct Case {
        const char* what;
        void (*damage)(const fs::path& folder);
        const char* logged;
    };
    const Case cases[] = {
        {"missing (404)", [](const fs::path& folder) { fs::remove(folder / "lua.assetbundle"); },
         "Error when downloading file : lua.assetbundle"},
        {"tampered", [](const fs::path& folder) { Tamper(folder / "lua.assetbundle"); },
         "does not match the server manifest's content hash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = servers.Path() / c.what;
        fs::copy(kDemoServer, root, fs::copy_options::recursive);
        c.damage(root / "AssetBundles");
        // The folder is named after the case, for example "missing (404)". The single quotes keep
        // the shell from acting on the space and the parentheses.
        const HostRun run = RunHost("--reset --server-root '" + root.string() + "'");
        // The failure tip is answered, and the flow closes the application.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // One of the two bundles is intact, but an update with a single failure fails as a whole.
        EXPECT_NE(run.LastLine().find("gamehost: failed: the update failed: 1 of 2 bundles"), std::string::npos)
            << run.output;
        EXPECT_NE(run.LastLine().find("lua.assetbundle"), std::string::npos) << run.output;
        EXPECT_NE(run.LastLine().find("the launch closed the application"), std::string::npos) << run.output;
        EXPECT_FALSE(run.report["gameStarted"]) << run.output;
        EXPECT_TRUE(run.Printed("游戏更新失败，请确认网络已经连接！")) << run.output;
        EXPECT_NE(run.report["errorsLogged"].dump().find(c.logged), std::string::npos) << run.report.dump(2);
        // The recorded version has to stay behind with the content. If it moved to 1.0.1 here, it
        // would claim a lua bundle that was never stored.
        EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
        EXPECT_FALSE(fs::exists(Persistent("lua.assetbundle")));
        for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(eng::kAtomicWriteInfix), std::string::npos) << entry.path();
        }
        // The manifest is held back for the same reason: it would list a bundle that the folder
        // does not have.
        EXPECT_FALSE(fs::exists(Persistent("AssetBundles")));
    }
}

TEST_F(MainJobTest, AManifestWithABadSignatureIsAskedForAgainAndNeverUsed) {
    const fs::path root = CopyOfDemoServer();
    // The manifest itself stays intact and only its signature is damaged, so a refusal can come
    // from nothing but the signature check.
    Tamper(root / "AssetBundles" / "AssetBundles.sig");
    const HostRun run = RunHost("--reset --retries 2 --server-root '" + root.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.LastLine().find("gamehost: failed: gave up on the update after 2 retries"), std::string::npos)
        << run.output;
    EXPECT_FALSE(run.report["gameStarted"]);
    EXPECT_EQ(run.Downloaded(), 0);
    // Two retries mean two answered tips and three attempts in all. Giving up after the third
    // attempt does not count as an answer.
    EXPECT_EQ(run.report["tipsAnswered"], 2) << run.output;
    EXPECT_TRUE(run.Printed("检测更新失败，请确认网络已经连接！")) << run.output;
    EXPECT_NE(run.report["errorsLogged"].dump().find("the manifest's signature does not verify"), std::string::npos);
    EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
}

// Serves the demo's server folder, failing the first `failures` requests of one file with 503, and counts the
// requests of each file.
class FlakyServer {
public:
    FlakyServer(std::string failing, int failures) : failing_(std::move(failing)), failures_(failures) {
        server_.Get(R"(/thimbra/release/AssetBundleServerUrl\.txt)",
                    [this](const httplib::Request&, httplib::Response& r) {
                        r.set_content(R"({"NeedVersion": "1.0.0", "Url": ")" + Url() + R"(/"})", "text/plain");
                    });
        server_.Get(R"(/AssetBundles/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            // The part after "/AssetBundles/", folders included, as in
            // "battle/prefabs.assetbundle". Tests have to pass names in this form to Requests().
            const std::string name = request.matches[1];
            // Count() stands first in the condition so that every request is counted, whichever
            // file it is for. With failures_ = 1, request 1 of the failing file gets 503 and
            // request 2 is served.
            if (Count(name) <= failures_ && name == failing_) {
                response.status = 503;
                return;
            }
            const fs::path file = kDemoServer / "AssetBundles" / name;
            // A name that holds ".." is answered like a file that does not exist.
            if (name.find("..") != std::string::npos || !fs::is_regular_file(file)) {
                response.status = 404;
                return;
            }
            response.set_content(thimbra::test::TempDir::Read(file), "application/octet-stream");
        });
        // The port is bound before the thread starts and after the handlers are registered, so
        // Url() is valid as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FlakyServer() {
        // stop() makes listen_after_bind() return, and only then can join() finish. Without the
        // join, destroying the running thread would end the process, and handlers could still use
        // members that are being destroyed.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Requests(const std::string& name) {
        std::lock_guard lock(mutex_);
        // A file nobody asked for is added with 0, so the test reads 0 for it. That insertion is
        // why the method is not const.
        return requests_[name];
    }

private:
    // Counts a request of `name`; returns its number, from 1.
    int Count(const std::string& name) {
        std::lock_guard lock(mutex_);
        return ++requests_[name];
    }

    std::string failing_;
    int failures_;
    // Guards requests_, which the server's threads write through Count() while the test's thread
    // reads it through Requests().
    std::mutex mutex_;
    std::map<std::string, int> requests_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(MainJobTest, ASizeTableOrManifestThatFailsOnceIsAskedForAgainAfterTheTip) {
    for (const char* file : {"assetbundls_size.bytes", "AssetBundles"}) {
        SCOPED_TRACE(file);
        FlakyServer server(file, 1);
        const HostRun run = RunHost("--reset --content-url " + server.Url());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // One request that failed and one after the tip; the run goes on from there without
        // starting over.
        EXPECT_EQ(server.Requests(file), 2);
        EXPECT_TRUE(run.Printed("notice: 网络错误 | 检测更新失败，请确认网络已经连接！")) << run.output;
        EXPECT_TRUE(run.report["gameStarted"]) << run.output;
        EXPECT_EQ(run.Downloaded(), 2);
        EXPECT_EQ(run.ResVersion("after"), "1.0.1");
    }
}

// Unattended, each retry waits longer than the one before, up to the cap, and after the last one the run ends
// with a failure that names the file.
TEST_F(MainJobTest, UnattendedRetriesWaitLongerEachTimeAndEndInAFailure) {
    for (const char* file : {"AssetBundles", "assetbundls_size.bytes"}) {
        SCOPED_TRACE(file);
        // 1000 failures are far more than the run can ask for, so the file never arrives.
        FlakyServer server(file, 1000);
        // The first wait is 0.01 s and the second reaches the cap of 0.02 s, where the third
        // stays. The output below must show exactly these numbers.
        const HostRun run =
            RunHost("--reset --retries 3 --retry-wait 0.01 --retry-wait-max 0.02 --content-url " + server.Url());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The first request and three retries.
        EXPECT_EQ(server.Requests(file), 4);
        for (const char* retry : {"-> 1 in 0.01 s (retry 1 of 3)", "-> 1 in 0.02 s (retry 2 of 3)",
                                  "-> 1 in 0.02 s (retry 3 of 3)", "-> gave up after 3 retries"}) {
            EXPECT_TRUE(run.Printed(retry)) << retry << "\n" << run.output;
        }
        const std::string last = run.LastLine();
        EXPECT_NE(last.find("gamehost: failed: gave up on the update after 3 retries"), std::string::npos) << last;
        EXPECT_NE(last.find(std::string(file) + " from " + server.Url()), std::string::npos) << last;
        // The report carries the same text as the terminal's last line, without the prefix.
        EXPECT_EQ(run.report["failure"], last.substr(std::string("gamehost: failed: ").size()));
        EXPECT_FALSE(run.report["gameStarted"]);
        EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("res_version.bytes")), "1.0.0");
    }
}

// While an update is stuck the terminal shows why: each error as it happens (and a summary at the end), without
// the crash-report agent's lines for every report it builds, which only --verbose shows.
TEST_F(MainJobTest, ErrorsArePrintedAsTheyHappenAndTheCrashAgentsLinesOnlyWhenVerbose) {
    // One server serves both runs of the loop; its 1000 failures are not used up by the first.
    FlakyServer server("assetbundls_size.bytes", 1000);
    const std::string sizeTableError = "error: " + server.Url() + "/AssetBundles/assetbundls_size.bytes:";
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        const HostRun run =
            RunHost("--reset --retries 1 --content-url " + server.Url() + (verbose ? " --verbose" : ""));
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const std::size_t firstError = run.output.find(sizeTableError);
        const std::size_t firstTip = run.output.find("notice: 网络错误");
        ASSERT_NE(firstError, std::string::npos) << run.output;
        ASSERT_NE(firstTip, std::string::npos) << run.output;
        // The error has to be printed before the tip about it. This can be compared by position
        // because RunHost merges both output streams.
        EXPECT_LT(firstError, firstTip) << run.output;
        EXPECT_TRUE(run.Printed("errors during the run: ")) << run.output;
        // Comparing with `verbose` checks both directions: the line must appear with the option
        // and must be absent without it.
        EXPECT_EQ(run.Printed("extra handler"), verbose) << run.output;
        EXPECT_EQ(run.Printed("Package extra data"), verbose) << run.output;
    }
}

TEST_F(MainJobTest, TheApplicationVersionRecordDecidesWhetherDownloadsAreKept) {
    struct Case {
        const char* recorded;
        bool wiped;
    };
    // The demo package is 1.0.0.
    const Case cases[] = {{"0.9.5", true}, {"1.0.0", false}, {"1.2.0", false}, {"0.9", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        // Each case starts from an empty data folder, so neither the version record nor the marker
        // can come from the case before.
        fs::remove_all(data.Path());
        thimbra::test::TempDir::WriteTo(Persistent("app_version.bytes"), c.recorded);
        // The marker belongs to no bundle, so if it is gone afterwards, the folder was wiped.
        thimbra::test::TempDir::WriteTo(Persistent("stale.bytes"), "from an earlier update");
        // --reset is left out, because it would forget the downloads by itself and hide the effect
        // of the record. The unreachable server keeps an update from changing the folder.
        const HostRun run = RunHost("--content-url http://127.0.0.1:9");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(fs::exists(Persistent("stale.bytes")), !c.wiped);
        // The record ends at the running version in every case, even when it was empty or named a
        // newer one.
        EXPECT_EQ(thimbra::test::TempDir::Read(Persistent("app_version.bytes")), "1.0.0");
        EXPECT_EQ(run.report["appVersion"], "1.0.0");
    }
}

}  // namespace
