#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "src/net/IMessageQueue.h"
#include "src/net/StreamBuffer.h"
#include "src/net/TcpSocket.h"

namespace thimbra {

// Connection state.
enum class SOCKSTAT : int { CLOSED = 0, CONNECTING = 1, CONNECTED = 2 };

// The result codes passed to the connection handlers.
struct ESocketError {
    static constexpr int NORMAL = 0;    // OnConnect: connected, "Connect successfully"
    static constexpr int ERROR_1 = -1;  // OnClosed: send thread, closed-socket failure
    static constexpr int ERROR_2 = -2;  // OnClosed: send thread, any other failure
    static constexpr int ERROR_3 = -3;  // OnConnect / OnClosed: connect / receive thread, closed-socket failure
    static constexpr int ERROR_4 = -4;  // OnConnect / OnClosed: connect, close or receive thread, other failure
    static constexpr int ERROR_5 = -5;  // OnClosed: Close(), "Disconnected!"
};

class BraskNetworkBase;

using NetworkEventHandler = std::function<void(BraskNetworkBase& sender, int result, const std::string& msg)>;
using PackageHandler = std::function<void(std::span<const std::uint8_t> package)>;

// One connection event waiting for the main thread.
struct BraskNetworkEvt {
    BraskNetworkBase* sender = nullptr;
    int result = 0;
    std::string msg;
    NetworkEventHandler evtHandle;
};

// A connection to a game server whose worker threads read and write the byte stream, and whose packets and
// events reach the scripts only through UpdateNetwork on the main thread.
// Threads: the operations are for the main thread; the receive and send threads and the connect's
// completion thread report through the event list (its lock is held only to add or take one event) and
// the message queues. The handlers are set under the event lock, because the worker threads decide
// under it whether a handler is set.
class BraskNetworkBase {
public:
    static constexpr const char* kConnectedMessage = "Connect successfully";
    static constexpr const char* kDisconnectedMessage = "Disconnected!";
    // How long an idle worker waits before it looks again (no socket, not connected, nothing received).
    static constexpr std::chrono::milliseconds kIdleWait{10};
    static constexpr std::chrono::milliseconds kReceiveWait{50};

    BraskNetworkBase(int maxBytesOnceSent, int maxReceiveBuffer);
    virtual ~BraskNetworkBase();
    BraskNetworkBase(const BraskNetworkBase&) = delete;
    BraskNetworkBase& operator=(const BraskNetworkBase&) = delete;

    void SetOnConnect(NetworkEventHandler handler);
    void SetOnClosed(NetworkEventHandler handler);
    // Called with each packet on the main thread; the bytes go back to the pool when it returns.
    PackageHandler ReceivePkgHandle;

    void SetHostPort(std::string ip, int port);
    // Closes first, then connects asynchronously (OnConnect reports the result).
    void Connect();
    // If there is a socket: closes it, stops the threads, and reports -5 "Disconnected!".
    virtual void Close();
    virtual void Dispose();
    bool IsConnect() const { return mStatus.load() == SOCKSTAT::CONNECTED; }
    SOCKSTAT Status() const { return mStatus.load(); }
    // The per-frame step: delivers the received packets, then the queued events.
    virtual void UpdateNetwork();
    // Queues a message, sent whole and unchanged; the array then belongs to the pool.
    virtual void SendMessage(ByteArray bytes) = 0;

    virtual void StartAllThread();
    virtual void StopAllThread();

    // Cuts the framed packets (signed 32-bit little-endian payload length, then the payload) out of the first
    // `filled` bytes of the buffer into the receive queue, and moves what remains to the start. Called by the
    // receive thread; a failure ends the connection.
    [[nodiscard]] virtual std::optional<SocketFailure> DoReceive(StreamBuffer& buffer, int& filled) = 0;

    const std::shared_ptr<TcpSocket>& ClientSocket() const { return mClientSocket; }
    const std::string& Ip() const { return mIp; }
    int Port() const { return mPort; }
    int MaxBytesOnceSent() const { return mMaxBytesOnceSent; }
    int MaxReceiveBuffer() const { return mMaxReceiveBuffer; }

protected:
    enum class Handler { Connect, Closed };

    [[nodiscard]] virtual std::optional<SocketFailure> DoConnect() = 0;
    // Called on the connect's completion thread once connected.
    virtual void OnConnected();
    virtual void DoClose();

    // Adds an event for the handler if it is set. Any thread.
    void QueueEvent(Handler handler, int result, std::string msg);
    // Sets CLOSED unless the state has moved on from CONNECTED meanwhile.
    void EndConnected();
    void ReceiveLoop();

    std::mutex mNetworkEvtLock;
    std::deque<BraskNetworkEvt> mNetworkEvtList;
    // Mirrors the list's size (written under the lock), so that a step with no events takes no lock.
    std::atomic<std::size_t> mNetworkEvtCount{0};
    NetworkEventHandler mOnConnect;
    NetworkEventHandler mOnClosed;

    const int mMaxBytesOnceSent;
    const int mMaxReceiveBuffer;
    std::shared_ptr<TcpSocket> mClientSocket;
    std::string mIp;
    int mPort = 0;
    std::atomic<SOCKSTAT> mStatus{SOCKSTAT::CLOSED};
    std::thread mReceiveThread;
    std::atomic<bool> mReceiveWork{false};
    std::vector<ByteArray> mTempMsgList;
    std::unique_ptr<IMessageQueue> mReceiveMsgQueue;

private:
    void DeliverPackets();
    void DeliverEvents();
    [[nodiscard]] std::optional<SocketFailure> ReceiveOnce(TcpSocket& socket, StreamBuffer& buffer, int& filled);
};

}  // namespace thimbra
