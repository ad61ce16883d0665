// The content server answering the curl program (--parallel --parallel-max 5) for every file of a content
// folder, against Python's http.server on the same folder, interleaved in every repetition.
//
//   bench_contentserver [benchmark flags] [rounds [folder]]
//
// Each round asks for every file of the folder once (default 20 rounds of the demo's server folder).

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/contentserver/ContentServer.h"

// Times curl fetching one list of URLs from an in-process ContentServer and from a Python child
// process. main sets the globals rounds and folder before it registers the benchmark; the servers,
// the file list and the curl config read them afterwards. Both servers stay up through the
// measuring loop, and each pass times one and then the other, so a slow spell of the machine tends
// to touch both. The content server's time becomes the benchmark's time, while Python's is kept as
// a counter and in the ratio.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int rounds = 20;
fs::path folder = THIMBRA_DEMO_SERVER_DIR;

// Binding with port 0 lets the kernel choose a free port, which getsockname reads back. The socket
// is closed before returning so that Python can bind the same number.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A completed TCP connection counts as an answer; no HTTP request is sent.
bool Answers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// python3 -m http.server on the folder, for as long as the object lives.
class PythonServer {
public:
    PythonServer() : port_(FreePort()) {
        const std::string port = std::to_string(port_);
        const std::string root = folder.string();
        // The array holds pointers into port and root, so both strings must outlive the spawn
        // call.
        const char* args[] = {"python3", "-m", "http.server", port.c_str(), "--bind", "127.0.0.1",
                              "--directory", root.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // http.server logs each request, which would otherwise mix with the benchmark's output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(args), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The spawn returns before Python listens, so the port is polled every 20 ms. Running out
        // of the ten seconds is not reported here; the caller learns it from Running().
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && !Answers(port_) && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~PythonServer() {
        // The guard matters: kill with pid -1 would signal every process the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Reaps the child, so that repetitions leave no zombies behind.
        waitpid(pid_, nullptr, 0);
    }
    bool Running() const { return pid_ > 0 && Answers(port_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int port_;
    pid_t pid_ = -1;
};

std::vector<std::string> RelativeFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
    return files;
}

// Seconds for curl to fetch every file `rounds` times from the base address; negative if curl failed.
double CurlSeconds(const std::string& baseUrl, const std::vector<std::string>& files, const fs::path& config) {
    {
        // The inner block closes the stream, so the whole list is flushed before curl opens it.
        // With 3 files and 20 rounds it holds 60 url and output pairs.
        std::ofstream list(config);
        for (int round = 0; round < rounds; ++round)
            for (const std::string& file : files) list << "url = \"" << baseUrl << file << "\"\noutput = \"/dev/null\"\n";
    }
    const std::string command = "curl --silent --show-error --no-progress-meter --fail --parallel --parallel-max 5 --config '" + config.string() + "'";
    const auto start = Clock::now();
    // The time includes starting the shell and curl and parsing the config, for both servers
    // alike.
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

void BM_ServeToCurl(benchmark::State& state) {
    thimbra::tools::ContentServerSettings settings;
    settings.root = folder;
    thimbra::tools::ContentServer server(settings);
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(("content server: " + error).c_str());
        return;
    }
    PythonServer python;
    if (!python.Running()) {
        state.SkipWithError("python3 -m http.server did not start");
        return;
    }
    const std::vector<std::string> files = RelativeFiles();
    const fs::path config = fs::temp_directory_path() / ("thimbra-bench-contentserver-" + std::to_string(getpid()));
    for (auto _ : state) {
        const double ours = CurlSeconds(server.Url(), files, config);
        const double theirs = CurlSeconds(python.Url(), files, config);
        if (ours < 0 || theirs < 0) {
            state.SkipWithError("curl failed (is curl installed?)");
            // Leaves the loop instead of returning, so that the config file is still removed.
            break;
        }
        state.SetIterationTime(ours);
        state.counters["s_contentserver"] = ours;
        state.counters["s_python"] = theirs;
        // Below 1 the content server is faster: 0.5 s against 2 s gives 0.25.
        state.counters["contentserver_vs_python"] = ours / theirs;
        state.counters["requests"] = static_cast<double>(files.size() * static_cast<std::size_t>(rounds));
    }
    fs::remove(config);
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the benchmark flags out of argv first, so the rounds and the folder are left at
    // positions 1 and 2.
    benchmark::Initialize(&argc, argv);
    // atoi gives 0 for text that is not a number, which max raises to one round.
    if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
    if (argc > 2) folder = argv[2];
    // Registered at run time because the name carries the rounds. Each repetition calls the
    // function again and so starts fresh servers.
    benchmark::RegisterBenchmark(("BM_ServeToCurl/" + std::to_string(rounds) + "_rounds").c_str(), BM_ServeToCurl)
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
