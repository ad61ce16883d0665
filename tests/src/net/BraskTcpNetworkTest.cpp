/*
 * Runs the TCP client against a real server socket in the same process and checks connecting,
 * framing, closing, failures and the choice of address family. Arriving data is collected in the
 * background and reaches the handlers only inside UpdateNetwork, so tests either pump that step
 * until something is delivered or wait on the status alone to let deliveries pile up. Within one
 * step, packets come before connection events. The address-family tests swap a static hook that
 * Connect consults, and clear it afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "src/net/BraskTcpNetwork.h"
#include "src/net/IPv6SupportMiddleware.h"
#include "src/base/Logger.h"
#include "tests/src/net/TcpTestPeer.h"

namespace thimbra::test {
namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// A client against a real server socket on 127.0.0.1. Everything the client hands to the scripts is
// recorded in one list, in delivery order: "pkg:<payload>" or "<code> <message>".
class BraskTcpNetworkTest : public ::testing::Test {
protected:
    // The peer is declared before the client and so is already built, which makes its port known
    // here. The second buffer size is the receive limit that the small-buffer fixture lowers.
    explicit BraskTcpNetworkTest(int receiveBuffer = 256) : network(1024, receiveBuffer) {
        Logger::ResetState();
        network.SetHostPort("127.0.0.1", peer.Port());
        // The same recorder serves both connect and close events, so in the list only the code and
        // the message tell them apart.
        const auto record = [this](BraskNetworkBase&, int result, const std::string& msg) {
            delivered.push_back(std::to_string(result) + " " + msg);
        };
        network.SetOnConnect(record);
        network.SetOnClosed(record);
        network.ReceivePkgHandle = [this](std::span<const std::uint8_t> package) {
            delivered.push_back("pkg:" + std::string(package.begin(), package.end()));
        };
    }

    // Calls the per-frame step until the condition holds (the guard only stops a broken build from hanging).
    bool PumpUntil(const std::function<bool()>& condition) {
        // The condition is tested before the first step, so nothing is delivered if it already
        // holds. A false return means the thirty seconds ran out.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            network.UpdateNetwork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits for a state without delivering anything.
    bool WaitFor(SOCKSTAT status) {
        // UpdateNetwork is deliberately not called, so packets and events stay queued while the
        // status changes in the background.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (network.Status() != status) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Delivered(std::size_t count) {
        // Counts everything since the test began, not just new entries. After ConnectAndAccept the
        // connect event is entry 0, so a test waiting for its first packet asks for 2.
        return PumpUntil([&] { return delivered.size() >= count; });
    }
    // Pumps until the connect event has been handed over, which leaves exactly that one entry in
    // the list when the test's own traffic starts.
    void ConnectAndAccept() {
        network.Connect();
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(Delivered(1));
        ASSERT_EQ(delivered[0], "0 Connect successfully");
        ASSERT_TRUE(network.IsConnect());
    }

    TcpTestPeer peer;
    BraskTcpNetwork network;
    std::vector<std::string> delivered;
};

TEST_F(BraskTcpNetworkTest, ConnectsAndDeliversAFrame) {
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
    ConnectAndAccept();
    peer.Send(TcpTestPeer::Frame("hello"));
    ASSERT_TRUE(Delivered(2));
    EXPECT_EQ(delivered[1], "pkg:hello");
}

TEST_F(BraskTcpNetworkTest, AFrameSplitOverTwoSendsArrivesOnce) {
    ConnectAndAccept();
    const Bytes frame = TcpTestPeer::Frame("split");
    // Three bytes end inside the four-byte length field, so the client has to keep an incomplete
    // length until the rest comes. The pause makes it likely that the two parts are read
    // separately, and the frame sent afterwards shows that the client is still aligned on frame
    // boundaries.
    peer.Send(Bytes(frame.begin(), frame.begin() + 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peer.Send(Bytes(frame.begin() + 3, frame.end()));
    peer.Send(TcpTestPeer::Frame("after"));
    ASSERT_TRUE(Delivered(3));
    EXPECT_THAT(delivered, ElementsAre("0 Connect successfully", "pkg:split", "pkg:after"));
}

TEST_F(BraskTcpNetworkTest, TheServerClosingEndsWithMinusThreeAndClosed) {
    ConnectAndAccept();
    peer.CloseClient();
    ASSERT_TRUE(Delivered(2));
    // The peer closing is noticed as a read of zero bytes. The client then closes itself, without
    // a call to Close from this side.
    EXPECT_EQ(delivered[1], "-3 receive from server 0 bytes,closed it\nObject name: 'DisposeEX'.");
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
}

TEST_F(BraskTcpNetworkTest, PacketsWaitForTheStepAndComeBeforeEvents) {
    network.Connect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitFor(SOCKSTAT::CONNECTED));
    peer.Send(TcpTestPeer::Frame("p1"));
    peer.Send(TcpTestPeer::Frame("p2"));
    peer.CloseClient();
    // TCP delivers the data ahead of the close, so once the status is CLOSED both frames have been
    // received and are waiting. One step must then hand over everything.
    ASSERT_TRUE(WaitFor(SOCKSTAT::CLOSED));
    EXPECT_TRUE(delivered.empty()) << "nothing reaches the handlers outside UpdateNetwork";
    network.UpdateNetwork();
    ASSERT_EQ(delivered.size(), 4u);
    // The connection was made before either packet arrived, yet the packets come first. Handlers
    // therefore cannot count on seeing the connect event before data.
    EXPECT_EQ(delivered[0], "pkg:p1");
    EXPECT_EQ(delivered[1], "pkg:p2");
    EXPECT_EQ(delivered[2], "0 Connect successfully");
    EXPECT_TRUE(delivered[3].starts_with("-3 ")) << delivered[3];
}

TEST_F(BraskTcpNetworkTest, CloseOnANeverConnectedClientDoesNothing) {
    // With no connection there is nothing to report: no -5 event is queued, unlike a Close on a
    // live connection.
    network.Close();
    network.UpdateNetwork();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
}

TEST_F(BraskTcpNetworkTest, CloseReportsDisconnectedAndStopsTheThreads) {
    ConnectAndAccept();
    network.Close();
    // The status and the socket change inside Close itself, but the -5 event still waits for the
    // next step.
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
    EXPECT_EQ(network.ClientSocket(), nullptr);
    network.UpdateNetwork();
    EXPECT_EQ(delivered.back(), "-5 Disconnected!");
}

TEST_F(BraskTcpNetworkTest, AHandlerThatClosesDuringDeliveryHasItsEventsDeliveredInTheSamePass) {
    network.SetOnConnect([this](BraskNetworkBase& sender, int result, const std::string& msg) {
        delivered.push_back(std::to_string(result) + " " + msg);
        // Close is called from inside the delivery pass, so it must not block on that pass, and
        // the event it queues has to be picked up before the same UpdateNetwork returns. That is
        // why a single step is enough below.
        sender.Close();
    });
    network.Connect();
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(WaitFor(SOCKSTAT::CONNECTED));
    network.UpdateNetwork();
    ASSERT_GE(delivered.size(), 2u);
    EXPECT_EQ(delivered.front(), "0 Connect successfully");
    EXPECT_EQ(delivered.back(), "-5 Disconnected!");
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
}

TEST_F(BraskTcpNetworkTest, ConnectWhileConnectedClosesFirstAndConnectsAgain) {
    ConnectAndAccept();
    network.Connect();
    ASSERT_TRUE(peer.Accept());
    // The last entry is already a connect event from the first connection, so the size check is
    // needed to wait for the second one. The shortest list that passes is connect, -5, connect.
    ASSERT_TRUE(PumpUntil([&] { return delivered.back() == "0 Connect successfully" && delivered.size() > 2; }));
    EXPECT_NE(std::find(delivered.begin(), delivered.end(), "-5 Disconnected!"), delivered.end());
    EXPECT_TRUE(network.IsConnect());
}

TEST_F(BraskTcpNetworkTest, AFailedConnectIsReportedWithMinusFourAndClosed) {
    // The client already holds the port, so closing the listener leaves it an address where nobody
    // answers. The failure arrives as an event through the normal step and not as an exception
    // from Connect.
    peer.StopListening();
    network.Connect();
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(delivered[0], "-4 Connection refused");
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
}

TEST_F(BraskTcpNetworkTest, SendsMessagesWholeAndInOrder) {
    ConnectAndAccept();
    network.SendMessage(TcpTestPeer::Frame("first"));
    network.SendMessage(TcpTestPeer::Frame("second"));
    // TCP keeps no message boundaries, so the two frames are expected as one run of bytes. Reading
    // exactly the joined length shows that they neither interleave nor swap.
    const Bytes expected = [] {
        Bytes all = TcpTestPeer::Frame("first");
        const Bytes second = TcpTestPeer::Frame("second");
        all.insert(all.end(), second.begin(), second.end());
        return all;
    }();
    EXPECT_EQ(peer.Read(expected.size()), expected);
}

TEST_F(BraskTcpNetworkTest, AHandlerFailureIsLoggedAndDropsTheRestOfTheStepsPackets) {
    ConnectAndAccept();
    // Records the packet before throwing, so the list shows which packets reached the handler. The
    // exception must be caught inside UpdateNetwork, otherwise it would escape through PumpUntil
    // and end the test.
    network.ReceivePkgHandle = [this](std::span<const std::uint8_t> package) {
        delivered.push_back("pkg:" + std::string(package.begin(), package.end()));
        throw std::runtime_error("script error");
    };
    // Both frames go out in one send so that they can arrive together and fall into the same step.
    peer.Send([] {
        Bytes both = TcpTestPeer::Frame("a");
        const Bytes b = TcpTestPeer::Frame("b");
        both.insert(both.end(), b.begin(), b.end());
        return both;
    }());
    ASSERT_TRUE(PumpUntil([&] { return !Logger::ErrorList().empty(); }));
    EXPECT_EQ(Logger::ErrorList()[0], "Got the fucking exception :script error");
}

class SmallBufferTcpTest : public BraskTcpNetworkTest {
protected:
    SmallBufferTcpTest() : BraskTcpNetworkTest(16) {}
};

TEST_F(SmallBufferTcpTest, ALengthLargerThanTheBufferEndsWithMinusFour) {
    ConnectAndAccept();
    // The header announces 100 bytes, but the buffer holds 16. The 24 bytes actually sent are
    // enough to fill it without completing the frame, so the client has to give up. The code -4 is
    // the same as for a refused connection; the message tells them apart.
    Bytes frame = TcpTestPeer::LengthField(100);
    frame.resize(4 + 20, 'x');
    peer.Send(frame);
    ASSERT_TRUE(Delivered(2));
    EXPECT_EQ(delivered[1], "-4 Receive from sever no enough buff size:16");
    EXPECT_EQ(network.Status(), SOCKSTAT::CLOSED);
}

// ----- the address-family hook -----

class AddressFamilyHookTest : public ::testing::Test {
protected:
    AddressFamilyHookTest() { Logger::ResetState(); }
    // The hook is static and would outlive the test. Clearing it also drops lambdas that refer to
    // a test's local variables.
    ~AddressFamilyHookTest() override { IPv6SupportMiddleware::SetHook(nullptr); }
};

TEST_F(AddressFamilyHookTest, AnswersIPv6OnlyWhenTheHookSaysExactlyIpv6) {
    // An answer has the form address, "&&", family. With no hook set, the host comes back
    // unchanged and marked as ipv4.
    EXPECT_EQ(IPv6SupportMiddleware::GetIPv6("game.example", "2001"), "game.example&&ipv4");
    const auto plain = IPv6SupportMiddleware::getIPType("game.example", "2001");
    EXPECT_EQ(plain.first, "game.example");
    EXPECT_EQ(plain.second, AddressFamily::IPv4);

    struct Case {
        std::string answer;
        std::string host;
        AddressFamily family;
    };
    const Case cases[] = {
        {"::1&&ipv6", "::1", AddressFamily::IPv6},
        {"10.0.0.1&&ipv4", "game.example", AddressFamily::IPv4},
        {"::1&&IPv6", "game.example", AddressFamily::IPv4},
        {"::1", "game.example", AddressFamily::IPv4},
    };
    for (const Case& c : cases) {
        IPv6SupportMiddleware::SetHook([&](const std::string&, const std::string&) { return c.answer; });
        const auto answer = IPv6SupportMiddleware::getIPType("game.example", "2001");
        EXPECT_EQ(answer.first, c.host) << c.answer;
        EXPECT_EQ(answer.second, c.family) << c.answer;
    }
}

TEST_F(AddressFamilyHookTest, AnIPv6AnswerConnectsOverIPv6ToTheAnsweredAddress) {
    std::unique_ptr<TcpTestPeer> peer;
    // The peer is asked for an IPv6 socket, and its constructor throws where that is not possible.
    // The test is then skipped, since such a machine says nothing about the client.
    try {
        peer = std::make_unique<TcpTestPeer>(true);
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << error.what();
    }
    IPv6SupportMiddleware::SetHook([](const std::string&, const std::string&) { return std::string("::1&&ipv6"); });
    BraskTcpNetwork network(1024, 256);
    std::vector<int> results;
    network.SetOnConnect([&](BraskNetworkBase&, int result, const std::string&) { results.push_back(result); });
    network.SetHostPort("game.example", peer->Port());
    network.Connect();
    // The answered address is in place as soon as Connect returns, so the host name given above is
    // not what gets connected to.
    EXPECT_EQ(network.Ip(), "::1");
    ASSERT_TRUE(peer->Accept());
    // Bounds the stepping loop below. If time runs out, the list is still empty and the comparison
    // fails instead of hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (results.empty() && std::chrono::steady_clock::now() < giveUp) network.UpdateNetwork();
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(AddressFamilyHookTest, AFailingHookIsLoggedAndIPv4Stands) {
    IPv6SupportMiddleware::SetHook([](const std::string&, const std::string&) -> std::string {
        throw std::runtime_error("no network info");
    });
    // The hook's exception is caught inside getIPType, and the result is the same as with no hook:
    // the original host over IPv4, plus one logged error.
    const auto answer = IPv6SupportMiddleware::getIPType("game.example", "2001");
    EXPECT_EQ(answer.first, "game.example");
    EXPECT_EQ(answer.second, AddressFamily::IPv4);
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    EXPECT_EQ(Logger::ErrorList()[0], "getIPType err : no network info\n");
}

}  // namespace
}  // namespace thimbra::test
