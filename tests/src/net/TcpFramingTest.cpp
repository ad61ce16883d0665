/*
 * Checks how a byte stream is cut into packages, where a frame is a four-byte length, low byte
 * first, followed by that many payload bytes. Read() appends bytes to the buffer and calls
 * DoReceive(), which takes out the complete frames and moves the rest to the start.
 * UpdateNetwork() then passes the finished packages on in order, so nothing arrives in `packages`
 * before it is called. The buffer and `filled` carry an unfinished frame from one read to the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/net/BraskTcpNetwork.h"
#include "src/net/StreamBuffer.h"
#include "tests/src/net/TcpTestPeer.h"

namespace thimbra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The packet cutting of the receive thread, fed read by read as the socket would, without the socket.
class TcpFramingTest : public ::testing::Test {
protected:
    // Read() copies without a bounds check, so a test must keep `filled` plus its new bytes within
    // 64. The longest case here uses 44 + 9 = 53.
    static constexpr int kBufferSize = 64;

    TcpFramingTest() {
        network.ReceivePkgHandle = [this](std::span<const std::uint8_t> package) {
            // A span does not own its bytes, so the package is copied to outlast the call.
            packages.emplace_back(package.begin(), package.end());
        };
    }

    // Appends one read's bytes after the filled part and cuts; returns the failure message, if any.
    std::string Read(const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), buffer.GetBuffer().begin() + filled);
        filled += static_cast<int>(bytes.size());
        // `filled` is updated by the call: it comes back as the number of bytes left over, which
        // is where the next read is appended.
        const std::optional<SocketFailure> failure = network.DoReceive(buffer, filled);
        return failure ? failure->message : "";
    }
    Bytes Kept() const { return Bytes(buffer.GetBuffer().begin(), buffer.GetBuffer().begin() + filled); }

    BraskTcpNetwork network{1024, kBufferSize};
    StreamBuffer buffer{kBufferSize, false, true};
    int filled = 0;
    std::vector<Bytes> packages;
};

TEST_F(TcpFramingTest, OneFrameDeliversItsPayload) {
    // The length is written out by hand, so this test fixes the byte order without help from the
    // peer's framing.
    EXPECT_EQ(Read(Concat({{5, 0, 0, 0}, Text("hello")})), "");
    EXPECT_EQ(filled, 0);
    network.UpdateNetwork();
    EXPECT_EQ(packages, std::vector<Bytes>{Text("hello")});
}

TEST_F(TcpFramingTest, AFrameSplitOverTwoReadsIsDeliveredOnceAfterTheSecond) {
    const Bytes frame = TcpTestPeer::Frame("hello");
    // Three bytes are not even a whole length field, so the cutter must wait before it can read
    // the length.
    Read(Bytes(frame.begin(), frame.begin() + 3));
    network.UpdateNetwork();
    EXPECT_TRUE(packages.empty());
    EXPECT_EQ(filled, 3);
    Read(Bytes(frame.begin() + 3, frame.end()));
    network.UpdateNetwork();
    EXPECT_EQ(packages, std::vector<Bytes>{Text("hello")});
}

TEST_F(TcpFramingTest, TwoFramesInOneReadArriveInOrderAndAPartialNextFrameStaysAtTheStart) {
    const Bytes third = TcpTestPeer::Frame("zz");
    // 7 + 7 + 2 bytes: two whole frames and half of a length field, which has to move from offset
    // 14 to the start.
    Read(Concat({TcpTestPeer::Frame("one"), TcpTestPeer::Frame("two"), Bytes(third.begin(), third.begin() + 2)}));
    network.UpdateNetwork();
    EXPECT_EQ(packages, (std::vector<Bytes>{Text("one"), Text("two")}));
    EXPECT_EQ(Kept(), Bytes(third.begin(), third.begin() + 2));
}

TEST_F(TcpFramingTest, APartlyReceivedSecondFrameWaitsForItsLastByteAfterALongFirstOne) {
    const Bytes second = TcpTestPeer::Frame("second");
    // The first frame takes 44 bytes and 9 of the second frame's 10 follow. Those 9 move to the
    // front, and the single byte read next completes them.
    Read(Concat({TcpTestPeer::Frame(std::string(40, 'L')), Bytes(second.begin(), second.end() - 1)}));
    network.UpdateNetwork();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0], Bytes(40, 'L'));
    Read(Bytes(second.end() - 1, second.end()));
    network.UpdateNetwork();
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[1], Text("second"));
    EXPECT_EQ(filled, 0);
}

TEST_F(TcpFramingTest, AZeroLengthFrameDeliversAnEmptyPacket) {
    // A length of 0 is a complete frame of four bytes. It yields an empty package and must not
    // stop the cutting of the frame behind it.
    Read(Concat({TcpTestPeer::Frame(""), TcpTestPeer::Frame("x")}));
    network.UpdateNetwork();
    EXPECT_EQ(packages, (std::vector<Bytes>{Bytes{}, Text("x")}));
}

TEST_F(TcpFramingTest, ANegativeLengthEndsTheConnection) {
    // The length is read as a signed number. A negative one is returned as a failure with its
    // value in the message, not treated as a frame still to be completed.
    EXPECT_EQ(Read(Concat({TcpTestPeer::LengthField(-2), Text("abcd")})),
              "Receive from server a negative package length:-2");
}

TEST_F(TcpFramingTest, FewerThanFourBytesAreKept) {
    Read({7, 0});
    EXPECT_EQ(filled, 2);
    network.UpdateNetwork();
    EXPECT_TRUE(packages.empty());
}

}  // namespace
}  // namespace thimbra::test
