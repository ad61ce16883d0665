/*
 * Measures how fast length-prefixed packets sent over loopback reach BraskTcpNetwork's handler,
 * with a plain recv loop as the baseline. MakeBatch builds one block of bytes, and a BatchSender
 * thread writes it to whichever socket it is handed. In each iteration BraskSeconds and then
 * BareSeconds request that batch and wait until all its frames are counted, so neither connection
 * carries bytes over into the next round. main turns the command-line arguments that the benchmark
 * library leaves over into payload sizes.
 */
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <semaphore>
#include <thread>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "src/net/BraskTcpNetwork.h"
#include "src/net/StreamBufferPool.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Used for both sides, so that they receive with the same size. In the bare reader a whole frame
// has to fit, prefix included, which limits the payload to 65532 bytes; with a full buffer recv
// would be asked for zero bytes and its result of 0 would throw.
constexpr int kReceiveBuffer = 64 * 1024;
// Packets per batch: what a busy connection delivers between two frames, well inside the pool's limit.
constexpr std::size_t kFramesPerBatch = 256;

// A listening socket on 127.0.0.1.
class Listener {
public:
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in `address` is still zero, so bind lets the system pick a free one, and
        // getsockname writes the choice back into `address`.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { close(fd_); }
    int Port() const { return port_; }
    // Blocks until a client is there. The caller owns the returned descriptor. TCP_NODELAY stops
    // small trailing segments from being held back while earlier data awaits acknowledgement.
    int Accept() const {
        const int client = accept(fd_, nullptr, nullptr);
        const int noDelay = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        return client;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The system completes the handshake from the listen backlog, so this returns before Accept is
// called, and one thread can do both in turn. The caller closes the descriptor.
int ConnectBlocking(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect");
    return fd;
}

Bytes MakeBatch(std::size_t payload, std::size_t frames) {
    Bytes batch;
    batch.reserve(frames * (4 + payload));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto length = static_cast<std::uint32_t>(payload);
        // The prefix is the payload length alone, lowest byte first: 100 becomes 100, 0, 0, 0, and
        // 4096 becomes 0, 16, 0, 0.
        for (int b = 0; b < 4; ++b) batch.push_back(static_cast<std::uint8_t>(length >> (8 * b)));
        batch.insert(batch.end(), payload, static_cast<std::uint8_t>(i));
    }
    return batch;
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a closed peer an error return instead of a signal that would end the process.
void SendAll(int fd, const Bytes& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) throw std::runtime_error("send");
        sent += static_cast<std::size_t>(count);
    }
}

// The server's writer: a thread that sends one batch whenever asked, so that the measured side's allocations
// are not mixed with a new thread's.
class BatchSender {
public:
    // Keeps a reference, so the batch must outlive the sender. thread_ is declared last because
    // members are initialised in that order: Run may start at once and needs the semaphore and fd_
    // ready.
    explicit BatchSender(const Bytes& batch) : batch_(batch), thread_([this] { Run(); }) {}
    ~BatchSender() {
        // A negative descriptor is the stop sign; the release wakes Run to see it, and without
        // that the join would wait forever.
        fd_ = -1;
        requests_.release();
        thread_.join();
    }
    // Stores the descriptor before the release, so the woken thread reads the new value. There is
    // one slot, not a queue: the next call must wait until the previous batch has arrived, as both
    // timing functions do.
    void Send(int fd) {
        fd_ = fd;
        requests_.release();
    }

private:
    void Run() {
        for (;;) {
            requests_.acquire();
            const int fd = fd_.load();
            if (fd < 0) return;
            SendAll(fd, batch_);
        }
    }

    const Bytes& batch_;
    std::atomic<int> fd_{-1};
    std::counting_semaphore<> requests_{0};
    std::thread thread_;
};

// The baseline: one blocking reader that cuts the same frames into a reused buffer.
double BareSeconds(BatchSender& sender, int writer, int reader, std::size_t frames) {
    static Bytes stream(kReceiveBuffer);
    static Bytes payload;
    std::size_t filled = 0, cut = 0;
    const auto start = Clock::now();
    sender.Send(writer);
    while (cut < frames) {
        const ssize_t read = recv(reader, stream.data() + filled, stream.size() - filled, 0);
        if (read <= 0) throw std::runtime_error("recv");
        filled += static_cast<std::size_t>(read);
        std::size_t at = 0;
        while (filled - at >= 4) {
            std::uint32_t length;
            // Copied because the prefix may lie at an unaligned offset. The value is taken in the
            // machine's byte order, which agrees with MakeBatch on a little-endian one.
            std::memcpy(&length, stream.data() + at, 4);
            // The prefix is there but the payload is not complete: `at` stays on the prefix, so
            // the frame is parsed again after the next read.
            if (filled - at - 4 < length) break;
            payload.assign(stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
            benchmark::DoNotOptimize(payload.data());
            at += 4 + length;
            ++cut;
        }
        // The two ranges can overlap, which memmove allows and memcpy does not.
        std::memmove(stream.data(), stream.data() + at, filled - at);
        filled -= at;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// `delivered` must be the very variable that the network's package handler increments: the loop
// sees progress only through it. It is reset before the request, so that no packet of the new
// batch is lost from the count.
double BraskSeconds(BatchSender& sender, int writer, thimbra::BraskTcpNetwork& network, std::size_t frames,
                    std::size_t& delivered) {
    delivered = 0;
    const auto start = Clock::now();
    sender.Send(writer);
    // A step that found nothing gives the processor away, as a frame loop would: a consumer that spins could
    // share a processor with the receive thread it waits for.
    while (delivered < frames) {
        const std::size_t before = delivered;
        network.UpdateNetwork();
        if (delivered == before) std::this_thread::yield();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Packets through BraskTcpNetwork's receive thread and per-frame step, against a bare blocking reader of the
// same bytes over loopback. Iteration time is the BraskTcpNetwork path's.
void BM_TcpReceive(benchmark::State& state) {
    // The pool's limit counts arrays of every size: start each size from an empty pool.
    thimbra::StreamBufferPool::Clear();
    const auto payload = static_cast<std::size_t>(state.range(0));
    const std::size_t frames = kFramesPerBatch;
    const Bytes batch = MakeBatch(payload, frames);
    // Declared after the batch, so the sender's thread is joined before the bytes it reads are
    // freed.
    BatchSender sender(batch);

    Listener bareListener;
    const int bareReader = ConnectBlocking(bareListener.Port());
    const int bareWriter = bareListener.Accept();

    Listener listener;
    thimbra::BraskTcpNetwork network(1024, kReceiveBuffer);
    std::size_t delivered = 0;
    network.ReceivePkgHandle = [&delivered](std::span<const std::uint8_t> package) {
        benchmark::DoNotOptimize(package.data());
        ++delivered;
    };
    network.SetHostPort("127.0.0.1", listener.Port());
    // Accept comes after Connect because it blocks until the connection arrives.
    network.Connect();
    const int writer = listener.Accept();
    while (!network.IsConnect()) std::this_thread::yield();

    for (int warm = 0; warm < 4; ++warm) BraskSeconds(sender, writer, network, frames, delivered);  // pools, queues
    double braskTotal = 0, bareTotal = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Read on both sides of BraskSeconds only, which keeps allocations of the bare run out of
        // allocs_per_packet.
        const auto before = thimbra::tools::HeapAllocationCount();
        const double brask = BraskSeconds(sender, writer, network, frames, delivered);
        allocations += thimbra::tools::HeapAllocationCount() - before;
        state.SetIterationTime(brask);
        braskTotal += brask;
        bareTotal += BareSeconds(sender, bareWriter, bareReader, frames);
    }
    // The batch includes the prefixes: 256 packets of 100 bytes count as 26624 bytes, not 25600.
    const double bytes = static_cast<double>(batch.size()) * static_cast<double>(state.iterations());
    state.counters["brask_MBps"] = bytes / braskTotal / 1e6;
    state.counters["bare_MBps"] = bytes / bareTotal / 1e6;
    // Both totals cover the same bytes, so the times alone give the ratio: 0.5 means that the
    // network class reaches half the bare reader's throughput.
    state.counters["throughput_ratio"] = bareTotal / braskTotal;
    state.counters["allocs_per_packet"] =
        static_cast<double>(allocations) / (static_cast<double>(frames) * static_cast<double>(state.iterations()));
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(static_cast<std::int64_t>(frames) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    network.Close();
    close(writer);
    close(bareWriter);
    close(bareReader);
}
}  // namespace

// bench_tcp_receive [benchmark flags] [payload bytes ...]   (default 100 and 4096)
int main(int argc, char** argv) {
    // Must come first: it removes the flags it recognises from argv, and what remains is read as
    // payload sizes.
    benchmark::Initialize(&argc, argv);
    std::vector<std::int64_t> payloads;
    // atol gives 0 for text that is not a number, and the lower bound turns that and negative
    // values into 1.
    for (int i = 1; i < argc; ++i) payloads.push_back(std::max(1L, std::atol(argv[i])));
    if (payloads.empty()) payloads = {100, 4096};
    // Registered at run time because the sizes are known only after the arguments are read.
    auto* bench = benchmark::RegisterBenchmark("BM_TcpReceive", BM_TcpReceive);
    for (const std::int64_t payload : payloads) bench->Arg(payload);
    bench->Repetitions(3)->DisplayAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
