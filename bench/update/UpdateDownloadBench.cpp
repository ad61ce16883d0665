// The hot update of N bundles of S bytes each, served by the content server on 127.0.0.1, through the whole
// update flow (launch, URL list, version file, signed manifest, size table, download pass, reload, game
// start), at 60 frames per second and with the frame rate uncapped; against libcurl multi with 5 transfers
// fetching the same files in this process, and the curl program with --parallel --parallel-max 5.
//
//   bench_update_download [benchmark flags] [N [S [work folder]]]      (default 203 bundles of 101,456 bytes)
//
// Every repetition runs the four in turn, so --benchmark_repetitions=3 gives medians of interleaved runs.
// The work folder holds the persistent root that the flow writes (flushed to disk once all bundles are in) and
// the files that curl writes; put it on a memory file system to leave the disk's flush time out.

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/gamehost/FramePacer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/web/WebSystem.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/Logger.h"
#include "src/launch/GameLaunch.h"
#include "src/launch/GameScripting.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/PushNotification.h"
#include "src/platform/RewardedVideo.h"
#include "src/scripting/LuaManager.h"
#include "src/update/ManifestSignature.h"
#include "src/update/UINoticeTip.h"
#include "src/base/URLSetting.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "tools/bundler/BundleBuilder.h"
#include "tools/bundler/BundleRules.h"
#include "tools/bundler/ContentProject.h"
#include "tools/contentserver/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using thimbra::AssetbundleUpdater;

// Limits the libcurl loop and divides the bundle count into rounds in BM_HotUpdate. The curl
// command line spells out its own 5, so the two have to change together.
constexpr int kMaxTransfers = 5;
// Wall-clock limit for one run of the flow, so a stalled update ends as a reported failure instead
// of hanging the benchmark.
constexpr auto kGiveUp = std::chrono::seconds(120);

struct Sizes {
    int bundles = 203;
    std::size_t bundleBytes = 101456;
    fs::path workFolder = fs::temp_directory_path();
};
// Filled in by main before the benchmark runs. Content reads it once while building, so a later
// change would no longer match the files being served.
Sizes sizes;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The demo project with N more bundles of one incompressible file each; the server version changes exactly
// those N, built once per process.
class Content {
public:
    // The process id in the folder name keeps two benches with the same work folder apart. The
    // build comes before the server start because the server's root is a folder that the build
    // writes.
    Content() : folder_(sizes.workFolder / ("thimbra-bench-update-" + std::to_string(getpid()))) {
        Build();
        thimbra::tools::ContentServerSettings settings;
        settings.root = folder_ / "server";
        server_ = std::make_unique<thimbra::tools::ContentServer>(settings);
        if (!server_->Start(error_)) return;
        for (int i = 0; i < sizes.bundles; ++i) urls_.push_back(server_->Url() + "AssetBundles/" + BundleName(i));
    }
    ~Content() {
        // The server goes before its files are deleted. The error_code form of remove_all reports
        // a failure without throwing, which a destructor must not do.
        server_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const std::string& Error() const { return error_; }
    const fs::path& Folder() const { return folder_; }
    const std::vector<std::string>& BundleUrls() const { return urls_; }
    std::string StartUpUrl() const {
        std::string url = server_->Url();
        url.pop_back();
        return url;
    }
    const std::string& PublicKey() const { return keys_.publicKeyPem; }
    static std::string BundleName(int index) { return "extra/b" + std::to_string(index) + ".assetbundle"; }

private:
    // Works in order: copy the demo, write two variants of each extra file, build the installed
    // bundles from the plain project, build the server's bundles from the project with the
    // overlay, then sign the server's manifest. A failing step leaves its message in error_ and
    // returns early, and BM_HotUpdate skips the benchmark when it finds one.
    void Build() {
        const fs::path demo = fs::path(THIMBRA_SOURCE_DIR) / "content" / "demo";
        const fs::path project = folder_ / "project";
        const fs::path overlay = folder_ / "overlay";
        fs::create_directories(folder_);
        fs::copy(demo, project, fs::copy_options::recursive);
        nlohmann::json rules = nlohmann::json::parse(ReadFile(demo / "bundle_rules.json"));
        // The fixed seed gives the same bytes in every process, so runs of separate processes
        // download equal content.
        std::mt19937_64 random(7);
        std::string bytes(sizes.bundleBytes, '\0');
        for (int i = 0; i < sizes.bundles; ++i) {
            const std::string folder = "extra/b" + std::to_string(i);
            // The installed variant is a short text and the overlay has random bytes at the same
            // relative path. That difference is what makes each extra bundle count as changed,
            // while the demo's own files are the same on both sides.
            WriteFile(project / "Assets/AssetsPackage" / folder / "data.bytes", "installed " + folder);
            // The generator runs on from bundle to bundle, so no two bundles are filled from the
            // same stretch of its output.
            for (char& byte : bytes) byte = static_cast<char>(random());
            WriteFile(overlay / "Assets/AssetsPackage" / folder / "data.bytes", bytes);
            // Each folder is added to the copied rules; the demo's own rule file stays untouched.
            rules["folders"].push_back(folder);
        }
        WriteFile(folder_ / "rules.json", rules.dump());
        const auto parsedRules = thimbra::bundler::BundleRules::LoadFile((folder_ / "rules.json").string(), error_);
        if (!parsedRules) return;
        const thimbra::bundler::BundlerSettings settings{thimbra::LuaManager::luaKey(), "1.0.0", "1.0.0", "1.0.1",
                                                         "Test"};
        const fs::path serverRoot = folder_ / "server" / "AssetBundles";
        const auto installed =
            thimbra::bundler::ContentProject::Scan(project, {}, *parsedRules, settings.scriptKey, error_);
        if (!installed || !thimbra::bundler::BundleBuilder::Build(*installed, settings, "1.0.0",
                                                                  folder_ / "app" / "installed" / "AssetBundles",
                                                                  false, error_))
            return;
        // The same project is scanned again, this time with the overlay, and built as 1.0.1
        // against the installed 1.0.0.
        const auto server =
            thimbra::bundler::ContentProject::Scan(project, overlay, *parsedRules, settings.scriptKey, error_);
        if (!server || !thimbra::bundler::BundleBuilder::Build(*server, settings, "1.0.1", serverRoot, true, error_))
            return;
        // The key pair lives as long as this object. RunFlow hands its public half to the updater,
        // so the signature made here is checked against the matching key.
        keys_ = *thimbra::ManifestSignature::GenerateKeyPair();
        // Signs the manifest's bytes as they lie on disk, so this has to follow the server build;
        // rebuilding the manifest afterwards would leave a signature that no longer fits.
        const auto signature =
            thimbra::ManifestSignature::Sign(ReadFile(serverRoot / "AssetBundles"), keys_.privateKeyPem, error_);
        if (signature) WriteFile(serverRoot / thimbra::ManifestSignature::kSignatureFileName, *signature);
    }

    fs::path folder_;
    std::string error_;
    thimbra::ManifestSignature::KeyPair keys_;
    std::unique_ptr<thimbra::tools::ContentServer> server_;
    std::vector<std::string> urls_;
};

// Built on the first call, which comes from the benchmark body after main has read the sizes, and
// shared by all repetitions. Its destructor removes the folder at program exit.
Content& SharedContent() {
    static Content content;
    return content;
}

// What one run of the flow showed.
struct FlowRun {
    // True when the game started and the number of downloaded bundles equals the number of extra
    // ones.
    bool ok = false;
    std::string problem;
    // Zero also means that the end of the pass has not been seen yet; FlowObserver uses that to
    // record the end once.
    std::int64_t passFrames = 0;
    double passSeconds = 0;
    // From the pass's start to the game's start: the install (with its flushes to disk) and the reload too.
    double toGameSeconds = 0;
    int bundles = 0;
    // Sampled after each frame, so a peak that rises and falls within one frame is not counted.
    std::size_t mostInFlight = 0;
    // Frames from a start-up fetch's queueing to the frame its waiting routine saw it done.
    std::map<std::string, std::int64_t> fetchFrames;
};

// Start-up fetches by a part of their address.
const std::vector<std::pair<std::string, std::string>> kFetches = {
    {"url_list", thimbra::tools::ContentServer::kUrlListFile},
    {"res_version", "res_version.bytes"},
    {"manifest", "AssetBundles?v"},
};

// Watches the flow from outside, once per frame, and writes what it sees into the FlowRun it was
// given, which must outlive it. It also answers the notice tips, since nobody is there to press
// their button.
class FlowObserver {
public:
    explicit FlowObserver(FlowRun& run) : run_(run) {}

    // Called after every frame.
    void AfterFrame(std::int64_t frame) {
        PressOpenTip();
        TrackFetches(frame);
        const auto& client = eng::WebSystem::Of(eng::Engine::Get()).Client();
        run_.mostInFlight = std::max(run_.mostInFlight, client.InFlightCount());
        AssetbundleUpdater* updater = eng::Engine::Get().FindComponent<AssetbundleUpdater>();
        // Early frames have no updater yet; the tips and the start-up fetches are still handled,
        // because those calls come before this return.
        if (!updater) return;
        sawUpdater_ = true;
        // The pass runs from the first frame seen downloading to the first one seen not
        // downloading: with frames 40 and 95, passFrames is 55. Frame numbers rise with every
        // call, so the difference is at least 1 and the zero test in the second branch holds just
        // once.
        if (passStartFrame_ < 0 && updater->isDownloading()) {
            passStartFrame_ = frame;
            passStart_ = Clock::now();
        } else if (passStartFrame_ >= 0 && run_.passFrames == 0 && !updater->isDownloading()) {
            run_.passFrames = frame - passStartFrame_;
            run_.passSeconds = SecondsSince(passStart_);
        }
    }

    // The statistics belong to the last updater until the launch creates this run's.
    bool GameStarted() const { return sawUpdater_ && AssetbundleUpdater::Statistics().gameStarted; }

    // Zero when no pass was ever seen to start.
    double SecondsSincePassStart() const { return passStartFrame_ < 0 ? 0 : SecondsSince(passStart_); }

private:
    static void PressOpenTip() {
        thimbra::UINoticeTip* tip = thimbra::UINoticeTip::Registered();
        // A tip that already has an answer is left alone, so one showing for several frames is not
        // clicked again while that answer stands.
        if (!tip || !tip->IsShowing() || thimbra::UINoticeTip::LastClickIndex != thimbra::UINoticeTip::kNoAnswer)
            return;
        eng::Transform* button = tip->UIGameObject()->GetTransform().Find("ContentRoot/ButtonOne/Button");
        if (button) button->Owner().GetComponent<eng::Button>()->Click();
    }

    // A fetch counts as pending while its address is in flight or queued. First seen at frame 3
    // and gone at frame 7, it gets 4 frames. The first fetch of each name is the one recorded:
    // later requests with a matching address change nothing, and one that comes and goes between
    // two calls leaves no entry.
    void TrackFetches(std::int64_t frame) {
        thimbra::AssetBundleManager& manager = thimbra::AssetBundleManager::Instance();
        std::vector<std::string> pending;
        for (const thimbra::ResourceWebRequester* request : manager.InFlightRequests()) pending.push_back(request->url);
        for (const thimbra::ResourceWebRequester* request : manager.QueuedRequests()) pending.push_back(request->url);
        for (const auto& [name, part] : kFetches) {
            const bool isPending = std::any_of(pending.begin(), pending.end(),
                                               [&](const std::string& url) { return url.find(part) != std::string::npos; });
            if (isPending && !queuedFrame_.contains(name)) queuedFrame_[name] = frame;
            if (!isPending && queuedFrame_.contains(name) && !run_.fetchFrames.contains(name))
                run_.fetchFrames[name] = frame - queuedFrame_[name];
        }
    }

    FlowRun& run_;
    bool sawUpdater_ = false;
    // Minus one until the pass has been seen to start.
    std::int64_t passStartFrame_ = -1;
    Clock::time_point passStart_;
    std::map<std::string, std::int64_t> queuedFrame_;
};

// The whole launch and update in a fresh engine over an empty persistent root, paced like the host.
FlowRun RunFlow(const Content& content, bool uncapped) {
    FlowRun run;
    const fs::path persistent = content.Folder() / "persistent";
    // Bundles kept from the run before would not need downloading again, so each run starts
    // without them.
    fs::remove_all(persistent);
    eng::EngineSettings settings;
    settings.clockMode = eng::Clock::Mode::RealTime;
    settings.dataPath = (content.Folder() / "app").string();
    settings.persistentDataPath = persistent.string();
    auto engine = std::make_unique<eng::Engine>(settings);
    eng::RegisterUiComponents();
    thimbra::SetUpGameScripting();
    // These are reached through static calls and do not belong to the engine just created, so what
    // an earlier run left in them is cleared before the launch begins.
    thimbra::ActivityBridge::Reset();
    thimbra::PushNotification::Reset();
    thimbra::RewardedVideo::Reset();
    thimbra::ChannelManager::Release();
    thimbra::Logger::ResetState();
    thimbra::URLSetting::Reset();
    // Taken after the reset and changed in one field, so the other addresses keep their default
    // values.
    thimbra::UrlConfiguration configuration = thimbra::URLSetting::Configuration();
    configuration.startUpBaseUrl = content.StartUpUrl();
    thimbra::URLSetting::Configure(configuration);
    AssetbundleUpdater::SetManifestPublicKey(content.PublicKey());

    eng::SceneObject& root = eng::SceneObject::Create("UIRoot");
    eng::SceneObject::Create("LuanchLayer", &root.GetTransform());
    // The launch component is added last, when the addresses, the manifest key and the UI root are
    // in place.
    eng::SceneObject::Create("GameLaunch").AddComponent<thimbra::GameLaunch>();

    FlowObserver observer(run);
    thimbra::host::FramePacer pacer(*engine, uncapped);
    const auto giveUp = Clock::now() + kGiveUp;
    std::int64_t frame = 0;
    // The observer looks after each completed frame, so the start of the game is noticed at the
    // end of the frame in which it happens. The time limit is checked between frames and cannot
    // interrupt one.
    while (!observer.GameStarted() && Clock::now() < giveUp) {
        pacer.StepFrame();
        observer.AfterFrame(++frame);
    }
    // Read right after the loop, so tearing down the engine is not part of the time.
    run.toGameSeconds = observer.SecondsSincePassStart();
    run.bundles = AssetbundleUpdater::Statistics().bundlesDownloaded;
    // A started game is not enough: a flow that skipped the update or fetched part of it would
    // otherwise report a very good time.
    run.ok = observer.GameStarted() && run.bundles == sizes.bundles;
    if (!run.ok) {
        run.problem = "the update did not finish: " + std::to_string(run.bundles) + " bundles downloaded";
        // Adds just the first logged error, since later ones often follow from it.
        if (!thimbra::Logger::ErrorList().empty()) run.problem += "; first error: " + thimbra::Logger::ErrorList()[0];
    }
    engine.reset();
    thimbra::ChannelManager::Release();
    thimbra::URLSetting::Reset();
    return run;
}

// Write callback for libcurl. It grows the string by the number of bytes received without copying
// them, as the caller checks nothing but the length. Returning any other number than size * count
// would make libcurl abort the transfer.
std::size_t KeepBody(char*, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->resize(static_cast<std::string*>(body)->size() + size * count);
    return size * count;
}

// The same files with libcurl's multi interface, at most 5 at once, into memory; false if one failed.
bool FetchWithCurlMulti(const std::vector<std::string>& urls, double& seconds) {
    CURLM* multi = curl_multi_init();
    // Sized in advance and never resized, because each running transfer holds a pointer to its own
    // element.
    std::vector<std::string> bodies(urls.size());
    std::size_t next = 0;
    int running = 0;
    bool ok = true;
    const auto start = Clock::now();
    // Starts the transfer of urls[next]; the caller must have checked that one is left. "running"
    // counts handles that were added and not yet removed, and the main loop ends when it reaches
    // zero.
    auto add = [&] {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, urls[next].c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies[next]);
        curl_multi_add_handle(multi, easy);
        ++next;
        ++running;
    };
    while (next < urls.size() && running < kMaxTransfers) add();
    while (running > 0) {
        int still = 0;
        curl_multi_perform(multi, &still);
        int queued = 0;
        // One perform call can finish several transfers, so the message queue is emptied before
        // waiting again.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            // The status is tested separately because libcurl reports CURLE_OK for a 404 answer
            // too. One failure makes the result false for good, but the remaining files are still
            // fetched.
            ok = ok && message->data.result == CURLE_OK && status == 200;
            // The handle is copied out first, as the message is no longer valid once its handle
            // has been removed from the multi handle.
            CURL* easy = message->easy_handle;
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            --running;
            // Each finished transfer is replaced at once. With 203 files, 5 start together and the
            // other 198 follow one by one, which keeps 5 going until the list runs out.
            if (next < urls.size()) add();
        }
        // Sleeps until a socket is ready or 100 ms have passed; without it the loop would spin on
        // the processor that the server in this process also needs.
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    seconds = SecondsSince(start);
    curl_multi_cleanup(multi);
    // A bundle carries the random file of bundleBytes bytes, so a shorter body was cut off.
    for (const std::string& body : bodies) ok = ok && body.size() >= sizes.bundleBytes;
    return ok;
}

// The same files with the curl program, 5 at once, into files of the work folder; false if it failed.
bool FetchWithCurlProgram(const Content& content, double& seconds) {
    const fs::path out = content.Folder() / "curl-out";
    // Files of an earlier repetition are removed, so curl writes new ones each time.
    fs::remove_all(out);
    fs::create_directories(out);
    // The addresses go through a config file, as hundreds of them would make a very long command
    // line. Each file takes a url line followed by its output line, named by index, so the first
    // bundle lands in curl-out/0.
    const fs::path config = content.Folder() / "curl.config";
    {
        // The inner block closes the stream, and so flushes it, before curl reads the file.
        std::ofstream list(config);
        for (std::size_t i = 0; i < content.BundleUrls().size(); ++i)
            list << "url = \"" << content.BundleUrls()[i] << "\"\noutput = \"" << (out / std::to_string(i)).string()
                 << "\"\n";
    }
    // Without --fail an HTTP error page would be saved as if it were the bundle and the command
    // would still succeed.
    const std::string command = "curl --silent --show-error --no-progress-meter --fail --parallel --parallel-max 5 --config '" + config.string() + "'";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    // Includes starting the shell and the curl process, unlike the libcurl figure.
    seconds = SecondsSince(start);
    return status == 0;
}

// One iteration runs the flow at 60 frames per second, the flow uncapped, libcurl and the curl
// program, in that order. The reported time is the uncapped download pass; everything else goes
// into counters. If one of the four fails the benchmark is skipped with a message, because the
// ratios need all of them.
void BM_HotUpdate(benchmark::State& state) {
    const Content& content = SharedContent();
    if (!content.Error().empty()) {
        state.SkipWithError(("content: " + content.Error()).c_str());
        return;
    }
    for (auto _ : state) {
        const FlowRun capped = RunFlow(content, false);
        const FlowRun uncapped = RunFlow(content, true);
        double multiSeconds = 0, curlSeconds = 0;
        const bool multiOk = FetchWithCurlMulti(content.BundleUrls(), multiSeconds);
        const bool curlOk = FetchWithCurlProgram(content, curlSeconds);
        if (!capped.ok || !uncapped.ok || !multiOk || !curlOk) {
            const std::string problem = !capped.ok     ? "60 fps: " + capped.problem
                                        : !uncapped.ok ? "uncapped: " + uncapped.problem
                                        : !multiOk     ? "libcurl multi fetch failed"
                                                       : "the curl program failed (is curl installed?)";
            state.SkipWithError(problem.c_str());
            return;
        }
        state.SetIterationTime(uncapped.passSeconds);
        // Rounds of five transfers, the last one perhaps partly filled: 203 bundles give 203 / 5 =
        // 40.6, so 41. A pass of 82 frames would then show as 2 frames per round.
        const double passes = std::ceil(static_cast<double>(sizes.bundles) / kMaxTransfers);
        state.counters["frames_60fps"] = static_cast<double>(capped.passFrames);
        state.counters["frames_per_pass_60fps"] = static_cast<double>(capped.passFrames) / passes;
        state.counters["s_60fps"] = capped.passSeconds;
        state.counters["s_uncapped"] = uncapped.passSeconds;
        state.counters["s_uncapped_to_game"] = uncapped.toGameSeconds;
        state.counters["s_curl_multi"] = multiSeconds;
        state.counters["s_curl"] = curlSeconds;
        // Above 1 the flow took longer than curl: 0.6 s against 0.4 s gives 1.5.
        state.counters["uncapped_vs_curl"] = uncapped.passSeconds / curlSeconds;
        state.counters["uncapped_vs_curl_multi"] = uncapped.passSeconds / multiSeconds;
        state.counters["most_in_flight"] =
            static_cast<double>(std::max(capped.mostInFlight, uncapped.mostInFlight));
        // Taken from the capped run, where a frame has a steady length; uncapped frame counts
        // depend on the machine's speed.
        for (const auto& [name, frames] : capped.fetchFrames) state.counters[name + "_frames"] = static_cast<double>(frames);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the positional arguments are read: it removes the benchmark flags from
    // argv, so argv[1] is the bundle count even when flags stood in front of it.
    benchmark::Initialize(&argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one bundle to
    // download.
    if (argc > 1) sizes.bundles = std::max(1, std::atoi(argv[1]));
    if (argc > 2) sizes.bundleBytes = static_cast<std::size_t>(std::max(1L, std::atol(argv[2])));
    if (argc > 3) sizes.workFolder = argv[3];
    // Called while the program has not yet started the content server or made a curl handle, since
    // global setup should come before other threads use libcurl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Registered here rather than by macro because the name carries the sizes, for example
    // BM_HotUpdate/203x101456. One iteration per repetition keeps the four fetches interleaved,
    // and manual time makes the value from SetIterationTime the one reported.
    benchmark::RegisterBenchmark(
        ("BM_HotUpdate/" + std::to_string(sizes.bundles) + "x" + std::to_string(sizes.bundleBytes)).c_str(),
        BM_HotUpdate)
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
