/*
 * Exercises the web client over real sockets: plain exchanges, redirects, time-outs, aborts,
 * progress, limits and broken peers. Most tests use the fixture's local server, whose gate holds a
 * response back until the test opens it. Small hand-written peers take over where the raw bytes or
 * the closing of a connection matter. A request sent by the client moves on in the background but
 * shows its result only when the client is stepped, so tests step it until it is done and then
 * check status, error text and body together.
 */
#include "engine/web/WebClient.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/engine/web/StepUntilDone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::StepUntilDone;
using ::testing::HasSubstr;

class WebRequestHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Served-By", "test");
            res.set_content("hello world", "text/plain");
        });
        server.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // The limit bounds the hold if no test opens the gate, and is well above the 0.3 s and
            // 50 ms that tests here wait.
            server.WaitAtGate(2s);
            res.set_content("late", "text/plain");
        });
        server.Start();
    }

    std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 0) {
        return client.Send({.url = url, .timeoutSeconds = timeoutSeconds});
    }

    // The client is declared after the server and so destroyed first, which ends its transfers
    // before the server stops.
    LocalHttpServer server;
    WebClient client;
};

TEST_F(WebRequestHttpTest, GetDeliversBodyStatusAndHeaders) {
    auto request = Get(server.Url("/hello"));
    EXPECT_FALSE(request->IsDone()) << "the transfer only begins with the first Step";
    EXPECT_EQ(request->DownloadProgress(), 0.0f);
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_EQ(request->Status(), WebRequestStatus::Succeeded);
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Bytes(), "hello world");
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(request->DownloadedBytes(), 11u);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(request->Url(), server.Url("/hello"));
    // Header names are looked up without regard to case; the server wrote this one as X-Served-By.
    EXPECT_EQ(request->ResponseHeader("x-served-by"), "test");
    EXPECT_EQ(request->ResponseHeader("CONTENT-TYPE"), "text/plain");
    // A header that didn't come is nullopt, which keeps it apart from one that came with an empty
    // value.
    EXPECT_EQ(request->ResponseHeader("X-Absent"), std::nullopt);
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST_F(WebRequestHttpTest, TransfersRunBetweenStepsAndTheNextStepCompletesThem) {
    // False has two meanings: nothing is in flight, as here, or the time ran out, as in the next
    // test.
    EXPECT_FALSE(client.WaitForFinished(std::chrono::steady_clock::now() + 30s)) << "nothing is in flight";
    auto request = Get(server.Url("/hello"));
    // The transfer runs to its end with no Step at all. The checks after it show that the request
    // still looks untouched until the Step below hands the result over.
    ASSERT_TRUE(client.WaitForFinished(std::chrono::steady_clock::now() + 30s));
    EXPECT_FALSE(request->IsDone()) << "a request changes only in Step";
    EXPECT_EQ(request->Bytes(), "");
    EXPECT_EQ(request->ResponseCode(), 0);

    client.Step();
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST_F(WebRequestHttpTest, WaitingForAHeldTransferEndsAtTheGivenTime) {
    auto request = Get(server.Url("/held"));
    // The gate is shut, so nothing can finish within the 50 ms.
    EXPECT_FALSE(client.WaitForFinished(std::chrono::steady_clock::now() + 50ms));
    client.Step();
    EXPECT_FALSE(request->IsDone());
    server.OpenGate();
    ASSERT_TRUE(StepUntilDone(client, *request));
    EXPECT_EQ(request->Text(), "late");
}

TEST_F(WebRequestHttpTest, PostSendsRawBodyAndHeaders) {
    // Written on a server thread and read here only after the request is done, when the handler
    // must have returned for its answer to arrive.
    std::string receivedBody, receivedType, receivedToken;
    server.Routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        receivedBody = req.body;
        receivedType = req.get_header_value("Content-Type");
        receivedToken = req.get_header_value("X-Token");
        res.set_content("ok", "text/plain");
    });
    // The explicit length keeps the zero byte and what follows it: 14 characters of text, then \0
    // and \xff make 16. Without it the string would end after "bin=".
    const std::string body("a=1&b=x y&bin=\0\xff", 16);

    auto request = client.Send({.method = WebMethod::Post,
                                .url = server.Url("/form"),
                                .body = body,
                                .headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                                            {"X-Token", "abc123"}}});
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "ok");
    // Equality covers the space and the two binary bytes, so the body must go out without any
    // encoding.
    EXPECT_EQ(receivedBody, body);
    EXPECT_EQ(receivedType, "application/x-www-form-urlencoded");
    EXPECT_EQ(receivedToken, "abc123");
}

TEST_F(WebRequestHttpTest, ErrorStatusFailsWithTheStatusLineAndKeepsTheBody) {
    struct Case {
        int status;
        const char* statusLine;
    };
    // A 304 counts as an error too, although it is neither a 4xx nor a 5xx: it has no content to
    // give the caller.
    for (const Case& c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{500, "HTTP/1.1 500 Internal Server Error"},
                          Case{304, "HTTP/1.1 304 Not Modified"}}) {
        SCOPED_TRACE(c.statusLine);
        // Each case has a path of its own, so a route left from an earlier round can't answer for
        // it.
        const std::string path = "/status" + std::to_string(c.status);
        // The case is captured by value because the route outlives this round of the loop.
        server.Routes().Get(path, [c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content("details", "text/plain");
        });
        auto request = Get(server.Url(path));
        ASSERT_TRUE(StepUntilDone(client, *request));

        EXPECT_EQ(request->Status(), WebRequestStatus::HttpError);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Error(), c.statusLine);
        EXPECT_EQ(request->ResponseCode(), c.status);
        // HTTP allows no body on a 304, so there is nothing to compare.
        if (c.status != 304) {
            EXPECT_EQ(request->Text(), "details");
        }
    }
}

TEST_F(WebRequestHttpTest, RedirectsAreFollowedOverHttpButNeverToALocalFile) {
    server.Routes().Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(server.Url("/hello"));
    });
    server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        // A client that followed this would read a file of its own machine at a server's bidding,
        // hence the check below that no bytes came through.
        res.set_redirect("file:///etc/hostname");
    });

    auto moved = Get(server.Url("/moved"));
    auto toFile = Get(server.Url("/to-file"));
    ASSERT_TRUE(StepUntilDone(client, *moved));
    ASSERT_TRUE(StepUntilDone(client, *toFile));

    EXPECT_TRUE(moved->Succeeded()) << moved->Error();
    EXPECT_EQ(moved->Text(), "hello world");
    // The code belongs to the last response in the chain, not to the redirect.
    EXPECT_EQ(moved->ResponseCode(), 200);
    EXPECT_EQ(toFile->Status(), WebRequestStatus::TransferError);
    EXPECT_THAT(toFile->Error(), HasSubstr("file"));
    EXPECT_EQ(toFile->Bytes(), "");
}

// A socket that is bound but never listens: connecting to its port is refused, and no other process can
// take the port while the socket exists.
class ClosedPort {
public:
    // The port in the zeroed address is 0, which lets the system choose a free one; getsockname
    // then reads back which it was. The socket must stay open for the object's whole life, because
    // closing it would release the port.
    ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_;
    int port_ = 0;
};

TEST_F(WebRequestHttpTest, RefusedConnectionFailsWithCurlsMessage) {
    ClosedPort closed;
    auto request = Get(closed.Url());
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
    EXPECT_THAT(request->Error(), HasSubstr("Failed to connect to 127.0.0.1"));
    // No response ever arrived, so there is no status code to report.
    EXPECT_EQ(request->ResponseCode(), 0);
}

TEST_F(WebRequestHttpTest, SlowServerFailsWithCurlsTimeOutMessage) {
    // The server would hold its answer for 2 s, so the client's 0.3 s limit ends the request
    // first.
    auto request = Get(server.Url("/held"), 0.3);
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_EQ(request->Status(), WebRequestStatus::TimedOut);
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
}

TEST_F(WebRequestHttpTest, AbortEndsARequestAtOnce) {
    auto request = Get(server.Url("/held"));
    // Gives the transfer a chance to get under way, so that the abort meets a live request and not
    // just a queued one.
    for (int i = 0; i < 10; ++i) client.Step();

    request->Abort();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(request->Error(), "Request aborted");
    // The count drops with the abort itself; no further Step is needed.
    EXPECT_EQ(client.InFlightCount(), 0u);

    // A second abort changes nothing. The gate is then opened so that the server can answer late,
    // and that answer must not revive the request or fill its body.
    request->Abort();
    server.OpenGate();
    for (int i = 0; i < 10; ++i) client.Step();
    EXPECT_EQ(request->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(request->Bytes(), "");
}

TEST_F(WebRequestHttpTest, AbortAllAndTheClientsEndAbortWhatIsInFlight) {
    auto finished = Get(server.Url("/hello"));
    ASSERT_TRUE(StepUntilDone(client, *finished));
    auto first = Get(server.Url("/held"));
    auto second = Get(server.Url("/held"));
    client.Step();
    // Both requests hang at the shut gate and the finished one is no longer counted, which leaves
    // 2.
    EXPECT_EQ(client.InFlightCount(), 2u);

    client.AbortAll();
    EXPECT_EQ(first->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(second->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(finished->Status(), WebRequestStatus::Succeeded) << "a finished request keeps its result";

    // Declared outside the block so that the request outlives its client. The client's destructor
    // must give it a final state, or whoever still holds it would wait forever.
    std::shared_ptr<WebRequest> orphan;
    {
        WebClient shortLived;
        orphan = shortLived.Send({.url = server.Url("/held")});
        shortLived.Step();
    }
    EXPECT_EQ(orphan->Status(), WebRequestStatus::Aborted);
    EXPECT_EQ(orphan->Error(), "Request aborted");
}

TEST_F(WebRequestHttpTest, ProgressFollowsContentLengthUpToOne) {
    constexpr std::size_t kHalf = 1000;
    server.Routes().Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
        // The provider is called with the offset still to be sent. The first call writes 1000
        // times 'a'; the second, at offset 1000, blocks at the gate before it writes 1000 times
        // 'b'. The download therefore pauses exactly halfway.
        res.set_content_provider(2 * kHalf, "application/octet-stream",
                                 [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == kHalf) server.WaitAtGate(30s);
                                     const std::string half(kHalf, offset == 0 ? 'a' : 'b');
                                     return sink.write(half.data(), half.size());
                                 });
    });
    auto request = Get(server.Url("/halves"));
    EXPECT_EQ(request->DownloadProgress(), 0.0f);

    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    // Stops at the first half, but also when the request ends early or 30 s have passed, so a
    // failure shows up in the assertion below instead of an endless loop.
    while (request->DownloadedBytes() < kHalf && !request->IsDone() && std::chrono::steady_clock::now() < giveUp)
        client.Step();
    ASSERT_FALSE(request->IsDone()) << request->Error();
    EXPECT_EQ(request->DownloadedBytes(), kHalf);
    // 1000 of 2000 bytes is 0.5, which a float holds exactly, so a plain comparison will do.
    EXPECT_EQ(request->DownloadProgress(), 0.5f);

    server.OpenGate();
    float last = request->DownloadProgress();
    while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Step();
        // Progress may stand still between steps but must not go back.
        EXPECT_GE(request->DownloadProgress(), last);
        last = request->DownloadProgress();
    }
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_EQ(request->Bytes(), std::string(kHalf, 'a') + std::string(kHalf, 'b'));
}

TEST_F(WebRequestHttpTest, BodyOverTheLimitFails) {
    server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    // The body is 4096 bytes, four times what this request accepts.
    auto request = client.Send({.url = server.Url("/big"), .maxBodyBytes = 1024});
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
    EXPECT_EQ(request->Error(), "Response body is larger than the limit of 1024 bytes");
    // Whatever part was kept before the failure stays within the limit.
    EXPECT_LE(request->Bytes().size(), 1024u);
}

TEST_F(WebRequestHttpTest, UnsafeHeadersAreRefusedBeforeAnythingIsSent) {
    // Atomic because the handler counts on a server thread while the test reads it.
    std::atomic<int> hits = 0;
    server.Routes().Get("/count", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    // Line breaks in a name or value would let it start a header of its own. The zero byte needs
    // the explicit length of 3 to be part of the string at all. The rest are names HTTP doesn't
    // allow: empty, or holding a space or a colon.
    const std::vector<WebHeader> unsafe = {
        {"X-Injected", "a\r\nX-Evil: 1"}, {"X-Nul", std::string("a\0b", 3)}, {"", "empty name"},
        {"Bad Name", "space"},            {"Colon:Name", "colon"},            {"X-Newline\n", "v"},
    };
    for (const WebHeader& header : unsafe) {
        SCOPED_TRACE(header.name);
        auto request = client.Send({.url = server.Url("/count"), .headers = {header}});
        // Done without a Step: the header is refused inside Send, so no connection is made and
        // hits stays 0.
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
        EXPECT_THAT(request->Error(), HasSubstr("Invalid request header"));
    }
    EXPECT_EQ(client.InFlightCount(), 0u);
    EXPECT_EQ(hits, 0);
}

TEST_F(WebRequestHttpTest, MalformedOrUnsupportedUrlsFailCleanly) {
    // Covers empty and unparsable text, schemes other than HTTP and file, an unclosed IPv6
    // bracket, a port above 65535 and an overlong host. The length of 29 keeps the zero byte
    // inside its URL; cut off there, the rest would pass for a valid address.
    const std::vector<std::string> urls = {
        "",
        "not a url",
        "ftp://127.0.0.1/file",
        "gopher://127.0.0.1/",
        "dict://127.0.0.1/",
        "http://[::1",
        "http://127.0.0.1:99999/",
        std::string("http://127.0.0.1/\0/etc/passwd", 29),
        "http://" + std::string(100000, 'a') + "/",
    };
    for (const std::string& url : urls) {
        // Cut to 40 characters so that the overlong host doesn't flood a failure message.
        SCOPED_TRACE(url.substr(0, 40));
        auto request = Get(url);
        // Works as well for a URL refused within Send, as a request that is already done needs no
        // stepping.
        ASSERT_TRUE(StepUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
        EXPECT_FALSE(request->Error().empty());
    }
}

// A peer that answers the first connection with fixed bytes, whatever was asked, then hangs up.
class RawReplyPeer {
public:
    explicit RawReplyPeer(std::string reply) : server_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(server_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Listening starts before the constructor returns, so a client can connect even if the
        // thread hasn't reached accept yet; the connection waits in the queue.
        listen(server_, 1);
        getsockname(server_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the constructor's body, when received_ already exists for Answer to fill. The
        // reply is moved into the thread, which then depends on nothing of the caller's.
        thread_ = std::thread([this, reply = std::move(reply)] { Answer(reply); });
    }
    // The shutdown wakes an accept that is still waiting because nobody connected. The descriptor
    // is closed only after the join, so the thread can't be left using a number the system has
    // handed out again.
    ~RawReplyPeer() {
        shutdown(server_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(server_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The request head as it arrived; waits for the peer to have answered.
    const std::string& ReceivedHead() {
        // The join makes the thread's writes to received_ visible here. It can be done once per
        // peer, and without a connection it would wait for one; the destructor checks joinable()
        // because this may have joined already.
        thread_.join();
        return received_;
    }

private:
    void Answer(const std::string& reply) {
        const int peer = accept(server_, nullptr, nullptr);
        if (peer < 0) return;
        char chunk[4096];
        // The head can arrive in several pieces, so it reads until the blank line that ends it.
        // Any body is taken only as far as it came along in the same reads.
        while (received_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = recv(peer, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            received_.append(chunk, static_cast<std::size_t>(got));
        }
        // The client may hang up in the middle of a long reply. MSG_NOSIGNAL turns that into an
        // error result, where a SIGPIPE would end the whole test program.
        [[maybe_unused]] const ssize_t sent = send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(peer);
    }

    int server_;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

// A keep-alive HTTP peer that counts the requests it reads, on any number of connections, and answers each
// with "ok" except the one numbered `dropped`: that one it reads whole and then hangs up without a word, as a
// server does that closes an idle connection just as a request arrives on it.
class DroppingPeer {
public:
    // Requests are numbered from 1 across all connections, so 2 answers the first and drops the
    // second.
    explicit DroppingPeer(int dropped) : dropped_(dropped), server_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(server_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(server_, 8);
        getsockname(server_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptAll(); });
    }
    // The order matters. Joining the acceptor first means no connection can be added any more;
    // shutting the peers down then wakes threads blocked in recv, so that they can be joined.
    // Descriptors are closed last, when no thread uses them.
    ~DroppingPeer() {
        shutdown(server_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int peer : peers_) shutdown(peer, SHUT_RDWR);
        }
        for (std::thread& connection : connections_) connection.join();
        for (const int peer : peers_) close(peer);
        close(server_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Requests() const { return requests_; }

private:
    void AcceptAll() {
        // Bounded: no test needs more connections than this.
        for (int i = 0; i < 8; ++i) {
            const int peer = accept(server_, nullptr, nullptr);
            if (peer < 0) return;
            // Keeps the acceptor's additions to the lists apart from the destructor's walk over
            // the peers.
            std::lock_guard lock(mutex_);
            peers_.push_back(peer);
            connections_.emplace_back([this, peer] { Serve(peer); });
        }
    }
    void Serve(int peer) {
        // Lives as long as the connection, so bytes read beyond one request are kept as the start
        // of the next.
        std::string buffer;
        while (ReadRequest(peer, buffer)) {
            // The atomic increment gives each request its own number, even when two connections
            // are served at once. The shutdown ends the connection without a reply; the descriptor
            // stays in peers_ for the destructor to close.
            if (++requests_ == dropped_) {
                shutdown(peer, SHUT_RDWR);
                return;
            }
            // HTTP/1.1 keeps a connection open unless told otherwise, and the length marks the
            // reply's end, so the client can send its next request on the same connection.
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            if (send(peer, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) return;
        }
    }
    // One request (head and Content-Length body) taken off the front of the buffer.
    static bool ReadRequest(int peer, std::string& buffer) {
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        // Goes on until the head has been found and the whole body is in the buffer; until then
        // headEnd is npos.
        while (headEnd == std::string::npos || buffer.size() < headEnd + bodyLength) {
            if (headEnd == std::string::npos && (headEnd = buffer.find("\r\n\r\n")) != std::string::npos) {
                // Moves past the four characters of the blank line, so headEnd is now where the
                // body begins.
                headEnd += 4;
                const std::size_t field = buffer.find("Content-Length: ");
                // The name with its colon and space is 16 characters long, so the number starts
                // there: "Content-Length: 5" for the body "buy=1" gives 5. A match beyond the head
                // would be body text and doesn't count.
                if (field != std::string::npos && field < headEnd) bodyLength = std::stoul(buffer.substr(field + 16));
                // Tests the loop's condition again before reading: the body may have come with the
                // head, and another recv would then block for bytes that never come.
                continue;
            }
            char chunk[4096];
            const ssize_t got = recv(peer, chunk, sizeof chunk, 0);
            // Zero is a closed connection and a negative value an error. A request cut short by
            // either is not counted.
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(got));
        }
        // Takes off just this request and leaves the beginning of a following one in place.
        buffer.erase(0, headEnd + bodyLength);
        return true;
    }

    const int dropped_;
    int server_;
    int port_ = 0;
    // Counted on the connection threads and read by the test.
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::vector<int> peers_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A POST may change things on the server (a purchase): once it has gone out, it is never sent again, even
// when the connection it went out on turns out closed before any answer came. Nor is a request sent once.
TEST(WebRequestRawPeerTest, APostOrARequestSentOnceIsNeverSentASecondTime) {
    for (const WebRequestOptions& options : {WebRequestOptions{.method = WebMethod::Post, .body = "buy=1"},
                                             WebRequestOptions{.method = WebMethod::Get, .sendOnce = true}}) {
        SCOPED_TRACE(options.method == WebMethod::Post ? "POST" : "GET sent once");
        // The first request is answered and leaves a connection the client can use again; the
        // second is read and dropped.
        DroppingPeer peer(2);
        WebClient client;
        WebRequestOptions toPeer = options;
        toPeer.url = peer.Url();
        auto first = client.Send(toPeer);
        ASSERT_TRUE(StepUntilDone(client, *first));
        ASSERT_TRUE(first->Succeeded()) << first->Error();

        auto second = client.Send(toPeer);
        ASSERT_TRUE(StepUntilDone(client, *second));
        EXPECT_EQ(second->Status(), WebRequestStatus::TransferError);
        // A repeat would be read and counted as a third request, and the peer would answer it with
        // "ok", so a client that retries fails on both checks.
        EXPECT_EQ(peer.Requests(), 2) << "the dropped request was sent again";
    }
}

TEST(WebRequestRawPeerTest, EmptyHeaderValuesAreSentAndNoExpectationIsAdded) {
    RawReplyPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    WebClient client;
    // Both points need care with libcurl: it drops a header given as a bare "Name:", and it may
    // add "Expect: 100-continue" to a POST with a larger body, which a simple server might never
    // answer.
    auto request = client.Send({.method = WebMethod::Post,
                                .url = peer.Url(),
                                .body = std::string(4096, 'b'),
                                .headers = {{"X-Empty", ""}}});
    ASSERT_TRUE(StepUntilDone(client, *request));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    const std::string& head = peer.ReceivedHead();
    // The line break in front makes sure the name starts a header line and isn't the tail of
    // another one.
    EXPECT_THAT(head, HasSubstr("\r\nX-Empty:"));
    EXPECT_THAT(head, ::testing::Not(HasSubstr("Expect:")));
}

TEST(WebRequestRawPeerTest, BrokenResponsesFailWithoutCrashing) {
    // In turn: a hang-up without a byte, text that isn't HTTP, ten bytes where 100 were promised,
    // a chunk size that isn't a hex number, and a single header of two megabytes.
    const std::vector<std::string> replies = {
        "",
        "garbage that is not HTTP\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nbroken\r\n",
        "HTTP/1.1 200 OK\r\nX-Long: " + std::string(2 * 1024 * 1024, 'h') + "\r\n\r\n",
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 40));
        RawReplyPeer peer(reply);
        WebClient client;
        auto request = client.Send({.url = peer.Url()});
        ASSERT_TRUE(StepUntilDone(client, *request));
        // Even the replies that begin with "200 OK" must end as transfer errors, since the
        // response as a whole never arrived intact.
        EXPECT_EQ(request->Status(), WebRequestStatus::TransferError);
        EXPECT_FALSE(request->Error().empty());
    }
}

}  // namespace
}  // namespace eng
