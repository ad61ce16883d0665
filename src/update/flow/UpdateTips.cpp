/*
 * Words the update flow's tips and shows them through UINoticeTip. The questions pass through
 * ShowAndWait, which puts up the tip without an action and suspends until the player responds, so
 * a caller that awaits them goes on only after the press. The two offers return at once and leave
 * their action on the button.
 */
#include "src/update/flow/UpdateTips.h"

#include "src/base/TextFormat.h"
#include "src/update/UINoticeTip.h"

namespace thimbra {

namespace {

constexpr const char* kNetworkErrorTitle = "网络错误";
constexpr const char* kOkButton = "确定";

}  // namespace

eng::Routine UpdateTips::ConfirmDownloadSize(std::string sizeText) {
    co_await ShowAndWait("更新提示", FormatText("本次更新需要消耗{0}流量！", sizeText), kOkButton);
}

eng::Routine UpdateTips::AskToRetryCheck() {
    co_await ShowAndWait(kNetworkErrorTitle, "检测更新失败，请确认网络已经连接！", kRetryButton);
}

eng::Routine UpdateTips::AskToRetryUpdate() {
    co_await ShowAndWait(kNetworkErrorTitle, "游戏更新失败，请确认网络已经连接！", kRetryButton);
}

eng::Routine UpdateTips::ConfirmMeteredDownload() {
    co_await ShowAndWait("游戏下载", "当前为非Wifi网络环境，下载需要消耗手机流量，继续下载？", kOkButton);
}

void UpdateTips::OfferInstall(Answer install) {
    UINoticeTip::Instance().ShowOneButtonTip("下载完毕", "游戏下载完毕，确认安装？", "安装", std::move(install));
}

void UpdateTips::OfferPackageRetry(Answer retry) {
    UINoticeTip::Instance().ShowOneButtonTip("下载失败", "游戏下载失败！", kRetryButton, std::move(retry));
}

void UpdateTips::Close() {
    // Registered() may give null, so closing when no tip is registered does nothing.
    if (UINoticeTip* tip = UINoticeTip::Registered()) tip->DestroySelf();
}

eng::Routine UpdateTips::ShowAndWait(const char* title, std::string message, const char* button) {
    UINoticeTip::Instance().ShowOneButtonTip(title, message, button, nullptr);
    co_await UINoticeTip::WaitForResponse();
}

}  // namespace thimbra
