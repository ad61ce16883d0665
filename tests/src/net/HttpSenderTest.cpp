/*
 * Exercises the process-wide HTTP sender against a loopback server: numbering, form body, outcome
 * reporting, aborting, and posting from within a callback. The routes supply a good answer, an
 * error status and a late answer. A test posts, then steps frames until `results` or the sender's
 * handle list shows that the work is done. Handlers record requests on the server's side, while
 * `results` holds what the callbacks were told, so both ends of an exchange can be compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "src/net/HttpSender.h"
#include "tests/src/net/HttpTestServer.h"
#include "tests/src/net/NetWorld.h"

namespace thimbra::test {
namespace {

struct Result {
    int status;
    std::string content;
};

class HttpSenderTest : public NetWorld {
protected:
    void SetUp() override {
        server.Routes().Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            // The prefix makes the answer to an empty body "got:", which can be told apart from
            // the empty content reported on failure.
            response.set_content("got:" + request.body, "text/plain");
        });
        server.Routes().Post("/fail", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            response.status = 500;
            response.set_content("server trouble", "text/plain");
        });
        server.Routes().Post("/slow", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            // The sleep outlasts the limit given in the time-out test, so the client gives up
            // while this handler is still waiting. It also leaves ample time to abort a request in
            // flight.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            response.set_content("late", "text/plain");
        });
        server.Start();
    }

    HttpHandle::Callback Recorder() {
        return [this](int status, const std::string& content) { results.push_back({status, content}); };
    }

    HttpTestServer server;
    std::vector<Result> results;
};

TEST_F(HttpSenderTest, NumbersRequestsFromOneWhateverTheirOutcome) {
    HttpSender& sender = HttpSender::instance();
    EXPECT_EQ(sender.Owner().Name(), "HttpSender");
    EXPECT_TRUE(sender.Owner().GetScene().IsPersistent());
    // The number is readable as soon as Post() returns, before any frame has run and before the
    // outcome is known.
    EXPECT_EQ(sender.Post(server.Url("/fail"), std::nullopt, Recorder())->ID(), 1);
    EXPECT_EQ(sender.Post(server.Url("/echo"), std::nullopt, Recorder())->ID(), 2);
    // Nothing is expected to listen on port 1 of the loopback address, so this connection is
    // refused without reaching the test server.
    EXPECT_EQ(sender.Post("http://127.0.0.1:1/refused", std::nullopt, Recorder())->ID(), 3);
    // No frame has been stepped since the posts, so all three handles are still listed, the
    // refused one included.
    EXPECT_EQ(sender.Handles().size(), 3u);
    // Only the count is awaited, as three independent requests may finish in any order.
    ASSERT_TRUE(StepUntil([&] { return results.size() == 3; }));
    EXPECT_TRUE(sender.Handles().empty());
}

TEST_F(HttpSenderTest, PostsTheFieldsUnencodedInInsertionOrderAsAForm) {
    HttpParam param;
    param.Set("a", 1);
    param.Set("b", "x y");
    HttpSender::instance().Post(server.Url("/echo"), param, Recorder());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));

    ASSERT_EQ(server.Requests().size(), 1u);
    // The space travels as it is, neither as '+' nor as "%20", despite the form content type.
    EXPECT_EQ(server.Requests()[0].body, "a=1&b=x y");
    EXPECT_EQ(server.Requests()[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(results[0].status, 0);
    EXPECT_EQ(results[0].content, "got:a=1&b=x y");
}

TEST_F(HttpSenderTest, WithoutFieldsSendsAnEmptyFormBody) {
    HttpSender::instance().Post(server.Url("/echo"), std::nullopt, Recorder());
    HttpSender::instance().Post(server.Url("/echo"), HttpParam{}, Recorder());
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    // A missing table and an empty one must look the same on the wire, so one check covers both
    // requests.
    for (const HttpTestServer::Received& request : server.Requests()) {
        EXPECT_EQ(request.body, "");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    }
}

TEST_F(HttpSenderTest, AnErrorStatusGivesStatusOneAndNoContent) {
    HttpSender::instance().Post(server.Url("/fail"), HttpParam{{"k", "v"}}, Recorder());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].status, 1);
    // The handler did send the text "server trouble" with its 500; the sender drops it rather than
    // passing it on.
    EXPECT_EQ(results[0].content, "");
}

TEST_F(HttpSenderTest, ANetworkFailureGivesStatusOne) {
    HttpSender::instance().Post("http://127.0.0.1:1/refused", std::nullopt, Recorder());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].status, 1);
    EXPECT_EQ(results[0].content, "");
}

TEST_F(HttpSenderTest, ATimeOutGivesStatusOne) {
    HttpSender::instance().PostTimeout(server.Url("/slow"), std::nullopt, 1, Recorder());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].status, 1);
    EXPECT_EQ(results[0].content, "");
}

TEST_F(HttpSenderTest, AnAbortedRequestNeverCallsBackAndLeavesTheList) {
    HttpSender& sender = HttpSender::instance();
    std::shared_ptr<HttpHandle> aborted = sender.Post(server.Url("/slow"), std::nullopt, Recorder());
    sender.Post(server.Url("/echo"), std::nullopt, Recorder());
    aborted->Abort();
    // The handle list is awaited and not `results`, because an aborted request adds no result to
    // wait for.
    ASSERT_TRUE(StepUntil([&] { return sender.Handles().empty(); }));
    ASSERT_EQ(results.size(), 1u);
    // "got:" is the echo of the second request's empty body. "late" here would mean that the
    // aborted request had still called back.
    EXPECT_EQ(results[0].content, "got:");
}

TEST_F(HttpSenderTest, ACallbackMayPostAgain) {
    HttpSender& sender = HttpSender::instance();
    // This callback records nothing itself, so the first entry in `results` can come only from the
    // second post. The sender has to accept a new handle while it is busy finishing an old one.
    sender.Post(server.Url("/echo"), HttpParam{{"n", "1"}}, [&](int, const std::string&) {
        sender.Post(server.Url("/echo"), HttpParam{{"n", "2"}}, Recorder());
    });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].content, "got:n=2");
    // The second callback may run before its handle is taken off the list, so a few more frames
    // are allowed for that.
    EXPECT_TRUE(StepUntil([&] { return sender.Handles().empty(); }));
}

}  // namespace
}  // namespace thimbra::test
