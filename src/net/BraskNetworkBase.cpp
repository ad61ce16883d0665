/*
 * Carries a connection's life from connect to close and moves its traffic between threads. The
 * receive thread fills one buffer and lets DoReceive cut packets into the queue, while failures
 * and state changes become queued events. UpdateNetwork hands both to the handlers on the main
 * thread. Derived classes supply connecting, sending and packet cutting. Closing joins the receive
 * thread before the socket is released.
 */
#include "src/net/BraskNetworkBase.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "src/base/Logger.h"
#include "src/net/MessageQueue.h"
#include "src/net/StreamBufferPool.h"

namespace thimbra {

namespace {

constexpr std::size_t kQueueCapacity = 10;

// closedSocket is true, so the receive loop reports an orderly close by the server as ERROR_3.
SocketFailure ServerClosed() {
    return {true, "receive from server 0 bytes,closed it\n" + FormatText("Object name: '{0}'.", "DisposeEX")};
}

}  // namespace

BraskNetworkBase::BraskNetworkBase(int maxBytesOnceSent, int maxReceiveBuffer)
    : mMaxBytesOnceSent(maxBytesOnceSent),
      mMaxReceiveBuffer(maxReceiveBuffer),
      mReceiveMsgQueue(std::make_unique<MessageQueue>(kQueueCapacity)) {}

// Close or Dispose has to come first: destroying a std::thread that is still joinable terminates
// the program.
BraskNetworkBase::~BraskNetworkBase() = default;

void BraskNetworkBase::SetOnConnect(NetworkEventHandler handler) {
    std::lock_guard lock(mNetworkEvtLock);
    mOnConnect = std::move(handler);
}

void BraskNetworkBase::SetOnClosed(NetworkEventHandler handler) {
    std::lock_guard lock(mNetworkEvtLock);
    mOnClosed = std::move(handler);
}

void BraskNetworkBase::SetHostPort(std::string ip, int port) {
    mIp = std::move(ip);
    mPort = port;
}

void BraskNetworkBase::Connect() {
    // On a reconnect this queues the old socket's Closed event, so its handler runs before the one
    // for the new result.
    Close();
    if (std::optional<SocketFailure> failure = DoConnect()) {
        mStatus = SOCKSTAT::CLOSED;
        QueueEvent(Handler::Connect, failure->closedSocket ? ESocketError::ERROR_3 : ESocketError::ERROR_4,
                   failure->message);
    }
}

void BraskNetworkBase::Close() {
    // A second Close does nothing and adds no event. After a failure seen by the receive thread
    // the socket is still set, so Close then cleans up and reports ERROR_5 as well.
    if (!mClientSocket) return;
    mStatus = SOCKSTAT::CLOSED;
    DoClose();
    QueueEvent(Handler::Closed, ESocketError::ERROR_5, kDisconnectedMessage);
}

void BraskNetworkBase::Dispose() { Close(); }

void BraskNetworkBase::OnConnected() {
    StartAllThread();
    // Set before the event is queued, so that the connect handler does not run while the state
    // still says CONNECTING.
    mStatus = SOCKSTAT::CONNECTED;
    QueueEvent(Handler::Connect, ESocketError::NORMAL, kConnectedMessage);
}

void BraskNetworkBase::DoClose() {
    // Shutting the socket down wakes the workers blocked on it; they end and are joined before the socket is
    // forgotten, so no worker ever sees it disappear.
    mClientSocket->Close();
    StopAllThread();
    mClientSocket.reset();
    // A connect that completed while this close was under way has set CONNECTED.
    mStatus = SOCKSTAT::CLOSED;
}

void BraskNetworkBase::StartAllThread() {
    // A thread that has ended but was not joined is still joinable, so StopAllThread must run
    // before a new one can start.
    if (mReceiveThread.joinable()) return;
    // Set before the thread exists; otherwise the loop could read false and end at once.
    mReceiveWork = true;
    mReceiveThread = std::thread(&BraskNetworkBase::ReceiveLoop, this);
}

void BraskNetworkBase::StopAllThread() {
    if (mReceiveThread.joinable()) {
        mReceiveWork = false;
        mReceiveThread.join();
        mReceiveThread = std::thread();
    }
    // Comes after the join, when the receive thread can no longer add packets. The queue object
    // stays and serves the next connection.
    mReceiveMsgQueue->Dispose();
}

void BraskNetworkBase::QueueEvent(Handler handler, int result, std::string msg) {
    std::lock_guard lock(mNetworkEvtLock);
    const NetworkEventHandler& handle = handler == Handler::Connect ? mOnConnect : mOnClosed;
    if (!handle) return;
    // The event takes a copy of the handler, so replacing the handler later does not affect events
    // already queued. Without a handler the event is dropped, not kept.
    mNetworkEvtList.push_back({this, result, std::move(msg), handle});
    mNetworkEvtCount = mNetworkEvtList.size();
}

void BraskNetworkBase::EndConnected() {
    SOCKSTAT connected = SOCKSTAT::CONNECTED;
    mStatus.compare_exchange_strong(connected, SOCKSTAT::CLOSED);
}

void BraskNetworkBase::ReceiveLoop() {
    std::unique_ptr<StreamBuffer> buffer;
    std::optional<SocketFailure> failure;
    try {
        buffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
    } catch (const std::invalid_argument& error) {
        // A refused buffer size becomes an ordinary failure: the loop is skipped and ERROR_4 is
        // reported.
        failure = SocketFailure{false, error.what()};
    }
    // Bytes of an incomplete packet stay at the front of the buffer from one round to the next.
    int filled = 0;
    while (!failure && mReceiveWork.load()) {
        TcpSocket* socket = mClientSocket.get();
        if (!socket) {
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        failure = ReceiveOnce(*socket, *buffer, filled);
    }
    if (failure) {
        QueueEvent(Handler::Closed, failure->closedSocket ? ESocketError::ERROR_3 : ESocketError::ERROR_4,
                   failure->message);
    }
    StreamBufferPool::RecycleStream(std::move(buffer));
    EndConnected();
}

std::optional<SocketFailure> BraskNetworkBase::ReceiveOnce(TcpSocket& socket, StreamBuffer& buffer, int& filled) {
    // Reads into the free tail: with 100 bytes filled of 1024, at most 924 more arrive. The wait
    // is bounded, so the loop gets to check mReceiveWork even on a silent connection.
    const TcpSocket::ReceiveResult read = socket.Receive(buffer.GetBuffer().subspan(filled), kReceiveWait);
    if (read.failure) return read.failure;
    if (read.waitedOut) return std::nullopt;
    if (read.peerClosed) return ServerClosed();
    filled += static_cast<int>(read.bytes);
    if (std::optional<SocketFailure> failure = DoReceive(buffer, filled)) return failure;
    // Still full after the cutting means that one packet exceeds the buffer and can never be
    // completed. With 1024 bytes the largest payload is 1020, as the length takes four.
    if (filled == buffer.size()) {
        return SocketFailure{false, "Receive from sever no enough buff size:" + ToText(filled)};
    }
    return std::nullopt;
}

void BraskNetworkBase::UpdateNetwork() {
    // Packets go first, so data waiting when the step begins is handled before a Closed event.
    DeliverPackets();
    DeliverEvents();
}

void BraskNetworkBase::DeliverPackets() {
    if (mReceiveMsgQueue->Empty()) return;
    // Packets that arrive during delivery wait for the next step. Those already moved are still
    // delivered if a handler closes the connection, since closing does not touch this list.
    mReceiveMsgQueue->MoveTo(mTempMsgList);
    // A failing handler ends the delivery of this step; the packets not delivered go back to the pool too.
    try {
        for (const ByteArray& package : mTempMsgList) {
            if (ReceivePkgHandle) ReceivePkgHandle(package);
        }
    } catch (const std::exception& error) {
        Logger::LogError("Got the fucking exception :{0}", error.what());
    }
    StreamBufferPool::RecycleBuffers(mTempMsgList);
}

void BraskNetworkBase::DeliverEvents() {
    // One event is taken at a time and its handler runs outside the lock, so a handler that closes or
    // reconnects can wait for the worker threads (which report under the lock) without a deadlock; the
    // events it causes join this same pass.
    while (mNetworkEvtCount.load() > 0) {
        BraskNetworkEvt event;
        {
            std::lock_guard lock(mNetworkEvtLock);
            // The count was read without the lock, so the list itself decides.
            if (mNetworkEvtList.empty()) return;
            event = std::move(mNetworkEvtList.front());
            mNetworkEvtList.pop_front();
            mNetworkEvtCount = mNetworkEvtList.size();
        }
        try {
            event.evtHandle(*event.sender, event.result, event.msg);
        } catch (const std::exception& error) {
            Logger::LogError("Got the fucking exception :{0}", error.what());
            std::lock_guard lock(mNetworkEvtLock);
            // A failing handler discards all events still waiting, including those it has just
            // caused.
            mNetworkEvtList.clear();
            mNetworkEvtCount = 0;
            return;
        }
    }
}

}  // namespace thimbra
