#include "src/net/BraskTcpNetwork.h"

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "src/net/IPv6SupportMiddleware.h"
#include "src/base/Logger.h"
#include "src/net/MessageQueue.h"
#include "src/net/StreamBufferPool.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

const eng::bind::PatchSlot kPatchSendMessage("BraskTcpNetwork", "SendMessage");

constexpr std::size_t kQueueCapacity = 10;
constexpr int kLengthBytes = 4;

}  // namespace

BraskTcpNetwork::BraskTcpNetwork(int maxBytesOnceSent, int maxReceiveBuffer)
    : BraskNetworkBase(maxBytesOnceSent, maxReceiveBuffer), mSendMsgQueue(std::make_unique<MessageQueue>(kQueueCapacity)) {}

BraskTcpNetwork::~BraskTcpNetwork() {
    Dispose();
    // Threads started by hand without a socket are not stopped by closing.
    StopAllThread();
}

void BraskTcpNetwork::Dispose() {
    mSendMsgQueue->Dispose();
    Close();
}

void BraskTcpNetwork::SendMessage(ByteArray bytes) {
    if (kPatchSendMessage.Run(this, bytes)) return;
    mSendMsgQueue->Add(std::move(bytes));
    mSendSemaphore.ProduceResrouce();
}

std::optional<SocketFailure> BraskTcpNetwork::DoConnect() {
    // Workers started by hand without a socket would read the socket slot while it is set here.
    if (mReceiveThread.joinable() || mSendThread.joinable()) StopAllThread();
    const auto [host, family] = IPv6SupportMiddleware::getIPType(mIp, ToText(mPort));
    mIp = host;
    auto socket = std::make_shared<TcpSocket>(family);
    if (socket->CreationFailure()) return socket->CreationFailure();
    mClientSocket = socket;
    mStatus = SOCKSTAT::CONNECTING;
    mConnectThread = std::thread(&BraskTcpNetwork::FinishConnect, this, std::move(socket), mIp, mPort);
    return std::nullopt;
}

void BraskTcpNetwork::FinishConnect(std::shared_ptr<TcpSocket> socket, std::string host, int port) {
    const std::optional<SocketFailure> failure = socket->Connect(host, port);
    // Closed while connecting: the close reports for itself.
    if (socket->IsClosed()) return;
    if (failure) {
        // Reported, so that a script waiting for its connection is never left waiting.
        mStatus = SOCKSTAT::CLOSED;
        QueueEvent(Handler::Connect, ESocketError::ERROR_4, failure->message);
        return;
    }
    OnConnected();
}

void BraskTcpNetwork::DoClose() {
    // Wakes a connect in progress; once its thread has ended, this thread alone starts and stops the workers.
    mClientSocket->Close();
    if (mConnectThread.joinable()) mConnectThread.join();
    BraskNetworkBase::DoClose();
}

void BraskTcpNetwork::StartAllThread() {
    BraskNetworkBase::StartAllThread();
    if (mSendThread.joinable()) return;
    mSendWork = true;
    mSendThread = std::thread(&BraskTcpNetwork::SendLoop, this);
}

void BraskTcpNetwork::StopAllThread() {
    BraskNetworkBase::StopAllThread();
    if (mSendThread.joinable()) {
        mSendWork = false;
        mSendSemaphore.ProduceResrouce();
        mSendThread.join();
        mSendThread = std::thread();
    }
    mSendMsgQueue->Dispose();
}

void BraskTcpNetwork::SendLoop() {
    std::vector<ByteArray> sending;
    std::optional<SocketFailure> failure;
    while (!failure && mSendWork.load()) {
        TcpSocket* socket = mClientSocket.get();
        if (!socket || !socket->Connected()) {
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        mSendSemaphore.WaitResource();
        if (mSendMsgQueue->Empty()) continue;
        mSendMsgQueue->MoveTo(sending);
        for (const ByteArray& message : sending) {
            if (!mSendWork.load()) break;
            failure = socket->SendAll(message);
            if (failure) break;
        }
        StreamBufferPool::RecycleBuffers(sending);
    }
    if (failure) {
        QueueEvent(Handler::Closed, failure->closedSocket ? ESocketError::ERROR_1 : ESocketError::ERROR_2,
                   failure->message);
    }
    EndConnected();
}

std::optional<SocketFailure> BraskTcpNetwork::DoReceive(StreamBuffer& buffer, int& filled) {
    buffer.ResetStream();
    if (filled < kLengthBytes) return std::nullopt;
    int cut = 0;
    std::optional<SocketFailure> failure;
    try {
        failure = CutPackets(buffer, filled, cut);
        mReceiveMsgQueue->AddRange(mCutPackets);
    } catch (const std::exception& error) {
        // Native code has no stack text to add.
        Logger::LogErrorToMainThread("Tcp receive package err : {0}\n {1}", error.what(), "");
        StreamBufferPool::RecycleBuffers(mCutPackets);
        return std::nullopt;
    }
    if (failure) return failure;
    if (cut > 0) {
        std::uint8_t* bytes = buffer.GetBuffer().data();
        std::memmove(bytes, bytes + cut, static_cast<std::size_t>(filled - cut));
        filled -= cut;
    }
    return std::nullopt;
}

std::optional<SocketFailure> BraskTcpNetwork::CutPackets(StreamBuffer& buffer, int filled, int& cut) {
    // First the whole packets of this read, then their arrays from the pool in one go, then the copies.
    mCutLengths.clear();
    mCutStarts.clear();
    std::optional<SocketFailure> failure;
    do {
        buffer.SetPosition(cut);
        const std::int32_t length = buffer.ReadInt32();
        if (length < 0) {
            // The stream cannot be resynchronised past a negative length.
            failure = SocketFailure{false, "Receive from server a negative package length:" + ToText(length)};
            break;
        }
        if (filled - cut - kLengthBytes < length) break;
        mCutLengths.push_back(length);
        mCutStarts.push_back(cut + kLengthBytes);
        cut += kLengthBytes + length;
    } while (filled - cut > kLengthBytes - 1);
    const std::size_t first = mCutPackets.size();
    StreamBufferPool::GetBuffers(mCutLengths, mCutPackets);
    for (std::size_t i = 0; i < mCutStarts.size(); ++i) {
        buffer.SetPosition(mCutStarts[i]);
        buffer.ReadBytes(mCutPackets[first + i]);
    }
    return failure;
}

}  // namespace thimbra
