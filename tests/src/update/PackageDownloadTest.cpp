// The application-package download of the launch screen: its tips, the progress bar, the retry after a failed
// download and the install, with the Java side answered by the test.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/java_contract/JavaContract.h"
#include "src/base/URLSetting.h"
#include "src/update/UINoticeTip.h"
#include "src/update/flow/AssetbundleUpdater.h"
#include "tests/src/platform/PlatformWorld.h"
#include "tests/src/update/NoticeTipLayout.h"

namespace thimbra {
namespace {

namespace contract = java_contract;

// The smallest screen the updater gets here. Its element names are part of the test: TextAt and
// Bar look up "content/m_loading_desc" and "content/slider_bar" and use the result directly, so
// renaming an element means changing those paths too.
constexpr const char* kLaunchScreen = R"({
  "name": "launch_screen",
  "children": [ { "name": "content", "children": [
    { "name": "m_loading_desc", "components": [ { "type": "Text" } ] },
    { "name": "slider_bar", "components": [ { "type": "Slider" } ] } ] } ]
})";

class PackageDownloadTest : public test::PlatformWorld {
protected:
    // The order matters: the UI components are registered before either layout is built, the
    // activity exists before the channel is initialised, and the dialog has its view before the
    // updater can show a tip.
    PackageDownloadTest() {
        eng::RegisterUiComponents();
        eng::JavaClassDefinition activity("FakeActivity");
        // Both methods answer with an empty result and do nothing else, so no download or install
        // moves on by itself. The test decides each outcome through Answer.
        for (const char* method : {contract::kDownloadGame, contract::kInstallApk}) {
            activity.AddMethod(method, [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult(); });
        }
        bridge->DefineClass(std::move(activity));
        bridge->SetCurrentActivity(bridge->NewObject("FakeActivity").object);
        EXPECT_TRUE(ChannelManager::instance().Init("Test"));
        URLSetting::APP_DOWNLOAD_URL = "http://127.0.0.1:1/game.apk";

        // The answer is static and would otherwise carry over from an earlier test.
        UINoticeTip::LastClickIndex = UINoticeTip::kNoAnswer;
        dialog = &test::MakeNoticeTipLayout();
        UINoticeTip::Instance().SetUIGameObject(dialog);
        std::string error;
        std::optional<eng::Template> layout = eng::Template::Parse(kLaunchScreen, "launch_screen", error);
        EXPECT_TRUE(layout) << error;
        screen = layout->Instantiate();
        updater = &screen->AddComponent<AssetbundleUpdater>();
        // By the end of this frame the bar is hidden, which the test checks first; the layout
        // itself does not say so.
        StepFrames(1);
    }
    // The network flag and the addresses are static and outlive the fixture.
    ~PackageDownloadTest() override {
        AssetbundleUpdater::onMeteredNetwork = false;
        URLSetting::Reset();
    }

    std::string TextAt(eng::SceneObject& root, const std::string& path) {
        return root.GetTransform().Find(path)->Owner().GetComponent<eng::Text>()->GetText();
    }
    // Title | text | caption of the open tip; empty when none is open.
    std::string OpenTip() {
        // The empty string lets a test state in one comparison that no tip is open.
        if (!UINoticeTip::Instance().IsShowing()) return {};
        return TextAt(*dialog, UINoticeTip::kTitlePath) + " | " + TextAt(*dialog, UINoticeTip::kNoticePath) + " | " +
               TextAt(*dialog, "ContentRoot/ButtonOne/Button/m_text");
    }
    // The extra frame is for the code waiting on the tip, which resumes in a frame after the
    // press, not during the click.
    void Press() {
        dialog->GetTransform().Find("ContentRoot/ButtonOne/Button")->Owner().GetComponent<eng::Button>()->Click();
        StepFrames(1);
    }
    // Delivers a callback the way the Java side does, by listener object and method name, then
    // runs one frame so its effect can be checked.
    void Answer(const char* method, const std::string& msg) {
        bridge->SendMessage(contract::kListenerObject, method, msg);
        StepFrames(1);
    }
    eng::Slider& Bar() {
        return *screen->GetTransform().Find("content/slider_bar")->Owner().GetComponent<eng::Slider>();
    }

    eng::SceneObject* dialog = nullptr;
    eng::SceneObject* screen = nullptr;
    AssetbundleUpdater* updater = nullptr;
};

TEST_F(PackageDownloadTest, AsksOnAMeteredNetworkRetriesAFailedDownloadAndOffersTheInstall) {
    EXPECT_FALSE(Bar().Owner().ActiveSelf());
    AssetbundleUpdater::onMeteredNetwork = true;
    updater->DownloadGame();
    StepFrames(1);
    EXPECT_EQ(OpenTip(), "游戏下载 | 当前为非Wifi网络环境，下载需要消耗手机流量，继续下载？ | 确定");
    EXPECT_TRUE(CallsOf(contract::kDownloadGame).empty()) << "nothing is downloaded before the answer";

    Press();
    ASSERT_EQ(CallsOf(contract::kDownloadGame).size(), 1u);
    // A copy, so the checks below do not depend on how long the list from CallsOf lives.
    const eng::JavaArgs call = CallsOf(contract::kDownloadGame)[0];
    EXPECT_EQ(call[0], eng::JavaValue(URLSetting::APP_DOWNLOAD_URL));
    ASSERT_NE(call[1].As<std::string>(), nullptr);
    // Only the start of the target path is compared; its middle part is the channel name given to
    // Init.
    EXPECT_TRUE(call[1].As<std::string>()->starts_with("/gantrykit_Test_")) << *call[1].As<std::string>();
    EXPECT_EQ(TextAt(*screen, "content/m_loading_desc"), "下载中...");
    EXPECT_TRUE(Bar().Owner().ActiveSelf());
    EXPECT_EQ(Bar().Value(), 0.0f);
    Answer(contract::kDownloadGameProgressCallback, "1");
    EXPECT_EQ(Bar().Value(), 1.0f);

    // A failed download offers to try again; the retry starts the download anew (asking first no more).
    Answer(contract::kDownloadGameCallback, "1");
    EXPECT_EQ(OpenTip(), "下载失败 | 游戏下载失败！ | 重试");
    // Cleared before the press, so a single press must be enough to bring the number of download
    // calls from one to two.
    AssetbundleUpdater::onMeteredNetwork = false;
    Press();
    EXPECT_EQ(CallsOf(contract::kDownloadGame).size(), 2u);
    EXPECT_EQ(OpenTip(), "");

    // A finished download offers the install; an install that fails offers the retry again.
    Answer(contract::kDownloadGameCallback, "0");
    EXPECT_EQ(OpenTip(), "下载完毕 | 游戏下载完毕，确认安装？ | 安装");
    // The finished download alone must not start the install; it waits for the press.
    EXPECT_TRUE(CallsOf(contract::kInstallApk).empty());
    Press();
    EXPECT_EQ(CallsOf(contract::kInstallApk).size(), 1u);
    Answer(contract::kInstallApkCallback, "1");
    EXPECT_EQ(OpenTip(), "下载失败 | 游戏下载失败！ | 重试");
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

}  // namespace
}  // namespace thimbra
