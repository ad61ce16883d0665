#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "src/net/BraskNetworkBase.h"
#include "src/net/BraskSemaphore.h"

namespace thimbra {

// The TCP connection to the game server: a receive thread that cuts the stream into length-prefixed packets,
// a send thread that writes queued messages whole, and a completion thread for the asynchronous connect.
//
//   CLOSED --Connect()--> CONNECTING --connected--> CONNECTED (threads running, event 0)
//   CONNECTING --connect failed--> CLOSED (OnConnect -4 with the failure's message)
//   CONNECTED --Close()--> CLOSED (-5 "Disconnected!", usually with -3 from the receive thread)
//   CONNECTED --peer closed / read or send failure--> CLOSED (OnClosed -3/-4 or -1/-2)
class BraskTcpNetwork : public BraskNetworkBase {
public:
    BraskTcpNetwork(int maxBytesOnceSent, int maxReceiveBuffer);
    ~BraskTcpNetwork() override;

    // Drops the messages not yet sent, then closes.
    void Dispose() override;
    void SendMessage(ByteArray bytes) override;
    void StartAllThread() override;
    void StopAllThread() override;
    [[nodiscard]] std::optional<SocketFailure> DoReceive(StreamBuffer& buffer, int& filled) override;

protected:
    [[nodiscard]] std::optional<SocketFailure> DoConnect() override;
    void DoClose() override;

private:
    void FinishConnect(std::shared_ptr<TcpSocket> socket, std::string host, int port);
    void SendLoop();
    // Cuts whole frames from the start of the filled bytes into mCutPackets; `cut` is how far it got.
    [[nodiscard]] std::optional<SocketFailure> CutPackets(StreamBuffer& buffer, int filled, int& cut);

    std::thread mSendThread;
    std::atomic<bool> mSendWork{false};
    BraskSemaphore mSendSemaphore;
    std::unique_ptr<IMessageQueue> mSendMsgQueue;
    std::thread mConnectThread;
    // The packets cut from one read, handed to the receive queue together, and where their payloads start
    // in the stream buffer (receive thread only).
    std::vector<ByteArray> mCutPackets;
    std::vector<int> mCutLengths;
    std::vector<int> mCutStarts;
};

}  // namespace thimbra
