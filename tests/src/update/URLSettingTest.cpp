/*
 * Checks how the game's web addresses are put together and how the downloaded URL list is read.
 * The addresses live in static state that starts from a configuration, changes with the test-mode
 * setting and is filled in once a resource server is chosen, so the fixture resets it on both
 * sides of each test. The URL list supplies such a resource server, and its parser is run over
 * accepted and refused texts.
 */
#include "src/base/URLSetting.h"

#include <gtest/gtest.h>

#include "src/update/UrlList.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

class URLSettingTest : public test::World {
protected:
    // Resets before configuring, so addresses left by an earlier test cannot pass for ones set
    // here. Only the start-up and error-report addresses are given.
    URLSettingTest() {
        URLSetting::Reset();
        UrlConfiguration configuration;
        configuration.startUpBaseUrl = "http://127.0.0.1:9000";
        configuration.reportErrorUrl = "http://127.0.0.1:9000/report";
        URLSetting::Configure(configuration);
    }
    ~URLSettingTest() override { URLSetting::Reset(); }
};

TEST_F(URLSettingTest, TestModeChoosesTheTestStartUpAddressUntilItIsReset) {
    EXPECT_EQ(URLSetting::START_UP_URL(), "http://127.0.0.1:9000/thimbra/release");
    // The setting is read when the address is asked for: no other call is needed between changing
    // it and seeing the new address.
    GetEngine().Settings().SetInt(URLSetting::TEST_MODE_KEY, 1);
    EXPECT_EQ(URLSetting::START_UP_URL(), "http://127.0.0.1:9000/thimbra/test");
    // The number is added as a query, so each time stamp gives a different address for the same
    // file.
    EXPECT_EQ(URLSetting::UrlListAddress(1234), "http://127.0.0.1:9000/thimbra/test/AssetBundleServerUrl.txt?1234");
    // What a completed update does.
    GetEngine().Settings().SetInt(URLSetting::TEST_MODE_KEY, 0);
    EXPECT_EQ(URLSetting::START_UP_URL(), "http://127.0.0.1:9000/thimbra/release");
}

TEST_F(URLSettingTest, ConfigurationSetsTheFirstErrorReportAddress) {
    EXPECT_EQ(URLSetting::REPORT_ERROR_URL, "http://127.0.0.1:9000/report");
    // These stay empty after configuration; they are not derived from the start-up address.
    EXPECT_TRUE(URLSetting::LOGIN_URL.empty());
    EXPECT_TRUE(URLSetting::SERVER_RESOURCE_URL.empty());
}

TEST_F(URLSettingTest, ServerAddressesFollowTheResourceServer) {
    URLSetting::UseResourceServer("http://cdn.test/res/");
    // The server's address is expected with its closing slash, as "AssetBundles/" is joined
    // straight to it. The addresses below then build on this one, with the version number as
    // "?v77" where one is taken.
    EXPECT_EQ(URLSetting::SERVER_RESOURCE_URL, "http://cdn.test/res/AssetBundles/");
    EXPECT_EQ(URLSetting::ServerResVersionAddress(), "http://cdn.test/res/AssetBundles/res_version.bytes");
    EXPECT_EQ(URLSetting::ServerManifestAddress(77), "http://cdn.test/res/AssetBundles/AssetBundles?v77");
    EXPECT_EQ(URLSetting::SizeTableAddress(), "http://cdn.test/res/AssetBundles/assetbundls_size.bytes");
    EXPECT_EQ(URLSetting::BundleAddress("ui/common.assetbundle"),
              "http://cdn.test/res/AssetBundles/ui/common.assetbundle");
    URLSetting::NOTICE_URL = "http://cdn.test/notice.txt";
    EXPECT_EQ(URLSetting::UpdateNoticeAddress(5), "http://cdn.test/notice.txt?v5");

    URLSetting::UseResourceServerFallback();
    // With the fallback there is no host left, only the relative folder.
    EXPECT_EQ(URLSetting::SERVER_RESOURCE_URL, "AssetBundles/");
}

TEST(URLSettingClock, TimeStampIsLocalMillisecondsSinceTheEpoch) {
    const std::int64_t stamp = URLSetting::LocalTimeStampMilliseconds();
    // 2020-01-01 and 2100-01-01 as bounds: a stamp in seconds or microseconds would fall outside.
    EXPECT_GT(stamp, 1577836800000LL);
    EXPECT_LT(stamp, 4102444800000LL);
}

// One text for the parser and its expected outcome. The url is compared only for accepted texts,
// so refused cases leave it empty.
struct UrlListCase {
    const char* text;
    bool accepted;
    const char* url;
};

// Keeps test names stable (the default prints the bytes of the pointers).
void PrintTo(const UrlListCase&, std::ostream* out) { *out << "url list text"; }

class UrlListTest : public ::testing::TestWithParam<UrlListCase> {};

TEST_P(UrlListTest, AcceptsOnlyAnObjectWithBothTexts) {
    const UrlListCase& c = GetParam();
    std::string error;
    const std::optional<UrlList> list = UrlList::Parse(c.text, &error);
    // Stops the case on a wrong verdict, so the branches below run only when the outcome is the
    // expected one.
    ASSERT_EQ(list.has_value(), c.accepted) << c.text << ": " << error;
    if (list) {
        EXPECT_EQ(list->NeedVersion, "1.0.0");
        EXPECT_EQ(list->Url, c.url);
    } else {
        // Each refusal has to explain itself; the message must at least name the URL list.
        EXPECT_NE(error.find("URL list"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlListTest,
    ::testing::Values(UrlListCase{R"({"NeedVersion":"1.0.0","Url":"http://127.0.0.1:8/res/"})", true,
                                  "http://127.0.0.1:8/res/"},
                      UrlListCase{R"({"NeedVersion":"1.0.0","Url":"https://cdn.test/res"})", true,
                                  "https://cdn.test/res/"},
                      UrlListCase{R"({"NeedVersion":"1.0.0"})", false, ""},
                      UrlListCase{R"({"Url":"http://a/"})", false, ""},
                      UrlListCase{R"({"NeedVersion":1,"Url":"http://a/"})", false, ""},
                      UrlListCase{R"({"NeedVersion":"1.0.0","Url":"../../etc/"})", false, ""},
                      // The list is unsigned: it may not turn the updater to local files or other schemes.
                      UrlListCase{R"({"NeedVersion":"1.0.0","Url":"file:///tmp/res/"})", false, ""},
                      UrlListCase{R"({"NeedVersion":"1.0.0","Url":"ftp://cdn.test/res/"})", false, ""},
                      UrlListCase{R"({"NeedVersion":"1.0.0","Url":"http://"})", false, ""},
                      UrlListCase{R"(["1.0.0","http://a/"])", false, ""},
                      UrlListCase{"<html>404</html>", false, ""}, UrlListCase{"", false, ""}));

}  // namespace
}  // namespace thimbra
