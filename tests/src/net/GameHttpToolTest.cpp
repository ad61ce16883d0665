/*
 * Drives the static game HTTP tool against a loopback server and compares each signature with one
 * computed here independently. The fixture starts the server, then gives the tool its address and
 * the key. A test posts, steps frames until its callback has filled `statuses`, and only then
 * reads what the server recorded. The signed text is the fields in key order with the secret key
 * appended, whereas the body keeps the table's insertion order. A separate test at the end pins
 * the ordering of a string comparison in both directions.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/base/CultureCompare.h"
#include "src/net/GameHttpTool.h"
#include "src/net/HttpSender.h"
#include "tests/src/net/HttpTestServer.h"
#include "tests/src/net/NetWorld.h"

namespace thimbra::test {
namespace {

constexpr const char* kKey = "K3yOfTwentyChars0420";

// HMAC-SHA256 computed here with OpenSSL's one-shot call, apart from the code under test.
std::string ExpectedSignature(const std::string& signedText) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The actual digest size comes back in `length`, 32 bytes for SHA-256. The loop below runs to
    // that and not to the end of the larger buffer.
    HMAC(EVP_sha256(), kKey, static_cast<int>(std::char_traits<char>::length(kKey)),
         reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size(), digest, &length);
    std::string hex;
    const char* digits = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte goes first: 0x4f gives '4' and then 'f'. 32 bytes thus become
        // 64 lower-case characters.
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

class GameHttpToolTest : public NetWorld {
protected:
    void SetUp() override {
        // The pattern accepts any one-word path, so a single route serves whatever command a test
        // posts. Handlers run on the server's threads, which is why requests are stored through
        // the locking Record().
        server.Routes().Post(R"(/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            server.Record(request);
            response.set_content("ok", "text/plain");
        });
        server.Start();
        // Init() has to follow Start(), because the port inside Url() is known only once the
        // server is bound.
        GameHttpTool::Init(server.Url(), kKey);
    }

    HttpHandle::Callback Recorder() {
        return [this](int status, const std::string&) { statuses.push_back(status); };
    }

    HttpTestServer server;
    std::vector<int> statuses;
};

TEST_F(GameHttpToolTest, SignsTheLoginExampleAndPostsToHostSlashCommand) {
    HttpParam param{{"uid", "7"}};
    ASSERT_TRUE(GameHttpTool::GamePost("login", &param, Recorder()));
    ASSERT_TRUE(StepUntil([&] { return !statuses.empty(); }));

    // "cmd" sorts before "uid" here, although the body checked below has uid first: the tool
    // appended cmd, then sig, to the caller's table.
    const std::string sig = ExpectedSignature(std::string("cmd=login&uid=7") + kKey);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/login");
    EXPECT_EQ(server.Requests()[0].body, "uid=7&cmd=login&sig=" + sig);
    EXPECT_EQ(statuses[0], 0);
    // The caller's own table carries the added fields.
    EXPECT_EQ(param.Get("sig"), sig);
    EXPECT_EQ(param.Get("cmd"), "login");
}

TEST_F(GameHttpToolTest, WithoutParametersSignsTheCommandAlone) {
    ASSERT_TRUE(GameHttpTool::GamePostTimeout("ping", nullptr, 5, Recorder()));
    ASSERT_TRUE(StepUntil([&] { return !statuses.empty(); }));
    EXPECT_EQ(server.Requests()[0].body, "cmd=ping&sig=" + ExpectedSignature(std::string("cmd=ping") + kKey));
}

TEST_F(GameHttpToolTest, ASigAlreadyInTheTableIsSignedThenReplacedInPlace) {
    // Keys that already exist keep their places. cmd is overwritten with "buy" before signing,
    // while sig still holds "old" when the text is built, giving b=2&cmd=buy&sig=old. The new
    // signature then replaces "old" in the first slot.
    HttpParam param{{"sig", "old"}, {"cmd", "stale"}, {"b", "2"}};
    GameHttpTool::GamePost("buy", &param, Recorder());
    ASSERT_TRUE(StepUntil([&] { return !statuses.empty(); }));
    const std::string sig = ExpectedSignature(std::string("b=2&cmd=buy&sig=old") + kKey);
    EXPECT_EQ(server.Requests()[0].body, "sig=" + sig + "&cmd=buy&b=2");
}

TEST_F(GameHttpToolTest, AnEmptyHostAnswersMinusOneAndSendsNothing) {
    // Replaces the address that SetUp() gave; the tool's settings are static, so the next call
    // already sees the empty host.
    GameHttpTool::Init("", kKey);
    std::vector<std::string> contents;
    EXPECT_EQ(GameHttpTool::GamePost("login", nullptr,
                                     [&](int status, const std::string& content) {
                                         statuses.push_back(status);
                                         contents.push_back(content);
                                     }),
              nullptr);
    // No frame has been stepped yet, so the callback must have run inside the GamePost() call
    // itself.
    EXPECT_EQ(statuses, std::vector<int>{-1});
    EXPECT_EQ(contents, std::vector<std::string>{""});
    // The same early exit must also cope with having no callback to tell.
    EXPECT_EQ(GameHttpTool::GamePost("login", nullptr, nullptr), nullptr);
    // A request put off to a later frame would get its chance to show up here, before the lists
    // are checked for being empty.
    StepFrames(3);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(HttpSender::instance().Handles().empty());
}

TEST_F(GameHttpToolTest, ANewKeyChangesTheSignature) {
    // The table holds uid before cmd, so the match below shows that CalcSign() sorts the fields
    // itself.
    HttpParam param{{"uid", "7"}, {"cmd", "login"}};
    const std::string before = GameHttpTool::CalcSign(param);
    EXPECT_EQ(before, ExpectedSignature(std::string("cmd=login&uid=7") + kKey));
    GameHttpTool::Init(server.Url(), "AnotherKeyOf20Chars1");
    EXPECT_NE(GameHttpTool::CalcSign(param), before);
    EXPECT_EQ(GameHttpTool::CalcSign(param).size(), 64u);
}

TEST(CultureCompareTest, OrdersKeysAsTheServerDoes) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    const Case cases[] = {
        {"cmd", "uid"},        // plain alphabetical
        {"a", "ab"},           // a prefix first
        {"a_b", "ab"},         // punctuation before letters
        {"a_b", "a1"},         // punctuation before digits
        {"a1", "ab"},          // digits before letters
        {"apple", "Banana"},   // case does not decide the letter order
        {"abc", "Abc"},        // lower case first when otherwise equal
        {"Abc", "abd"},
    };
    for (const Case& c : cases) {
        // Both directions are checked: a comparison that answered -1 for every pair would pass the
        // first line alone.
        EXPECT_LT(CultureCompare(c.lower, c.higher), 0) << c.lower << " vs " << c.higher;
        EXPECT_GT(CultureCompare(c.higher, c.lower), 0) << c.higher << " vs " << c.lower;
    }
    EXPECT_EQ(CultureCompare("same", "same"), 0);
}

}  // namespace
}  // namespace thimbra::test
