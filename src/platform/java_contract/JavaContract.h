#pragma once

// What the game and the application's Java code agree on: class, interface and method names, argument
// orders and types, and the messages the Java side sends back. Both the game's bridge code and every Java
// side (the simulated device of the host, the fakes of tests) take the names from here.
//
// Every hash map the game sends has String keys and String values.
namespace thimbra::java_contract {

// ----- the game's bridge class; static methods, all returning nothing unless noted -----
inline constexpr const char* kBridgeClass = "com.vornak.mymainactivity.CSharpBridge";
inline constexpr const char* kVibrator = "vibrator";                       // (int milliseconds)
inline constexpr const char* kInitRangersSdk = "initRangersSDK";           // () -> String
inline constexpr const char* kSentDataRangersEvent = "SentDataRangersEvent";  // (String name, HashMap values)
inline constexpr const char* kUserAgreed = "UserAgreed";                   // ()
inline constexpr const char* kInitRewardVideoAd = "InitRewardVideoAd";     // (String posId, load, interaction)
inline constexpr const char* kLoadRewardVideoAd = "LoadRewardVideoAd";     // ()
inline constexpr const char* kShowRewardVideoAd = "ShowRewardVideoAd";     // ()

// ----- interfaces the game implements; Java calls them on any thread -----
inline constexpr const char* kRewardVideoLoadHandler = "com.vornak.mymainactivity.RewardVideoLoadHandler";
inline constexpr const char* kOnRewardVideoAdLoaded = "onRewardVideoAdLoaded";        // ()
inline constexpr const char* kOnRewardVideoAdLoadError = "onRewardVideoAdLoadError";  // (int code, String msg)
inline constexpr const char* kRewardVideoInteractionHandler =
    "com.vornak.mymainactivity.RewardVideoInteractionHandler";
inline constexpr const char* kOnAdShown = "onAdShown";                  // ()
inline constexpr const char* kOnAdClicked = "onAdClicked";              // ()
inline constexpr const char* kOnAdFailed = "onAdFailed";                // (int code, String message)
inline constexpr const char* kOnAdVideoComplete = "onAdVideoComplete";  // ()
inline constexpr const char* kOnAdClosed = "onAdClosed";                // ()
inline constexpr const char* kOnAdReward = "onAdReward";                // ()
inline constexpr const char* kOnAdVideoSkipped = "onAdVideoSkipped";    // ()

// ----- the notification plug-in; static methods -----
inline constexpr const char* kPushManagerClass = "com.vornak.pushnotification.PushNotifacationManager";
inline constexpr const char* kInitPushManager = "InitPushManager";  // (Activity)
inline constexpr const char* kAddPush = "AddPush";                  // (HashMap)
inline constexpr const char* kRemovePush = "RemovePush";            // (String name)
inline constexpr const char* kRemoveAllPush = "RemoveAllPush";      // ()
inline constexpr const char* kExitGame = "ExitGame";                // ()

// ----- the analytics SDK shipped in the package (an outside party's classes); static methods -----
inline constexpr const char* kAppLogClass = "com.bytedance.applog.AppLog";
inline constexpr const char* kGetDid = "getDid";  // () -> String: the SDK's device id
inline constexpr const char* kWhalerGameHelperClass = "com.bytedance.applog.game.WhalerGameHelper";
inline constexpr const char* kStartPlay = "startPlay";  // (String ectype, HashMap)
// (String ectype, <Result> result, int duration, HashMap); <Result> is a static field of kPlayResultClass.
inline constexpr const char* kEndPlay = "endPlay";
inline constexpr const char* kPlayResultClass = "com.bytedance.applog.game.WhalerGameHelper$Result";
inline constexpr const char* kPlayResultSuccess = "SUCCESS";
inline constexpr const char* kPlayResultUncompleted = "UNCOMPLETED";
inline constexpr const char* kPlayResultFail = "FAIL";
inline constexpr const char* kAdButtonClick = "adButtonClick";  // (String type, String positionType, String position, HashMap)
inline constexpr const char* kAdShow = "adShow";                // (String type, String positionType, String position, HashMap)
// (String type, String positionType, String position, String result, HashMap)
inline constexpr const char* kAdShowEnd = "adShowEnd";
inline constexpr const char* kGameReportHelperClass = "com.bytedance.applog.game.GameReportHelper";
// (String type, String name, String id, int num, String paymentChannel, String currency, boolean isSuccess,
//  int currencyAmount)
inline constexpr const char* kOnEventPurchase = "onEventPurchase";

// ----- the running activity; instance methods -----
inline constexpr const char* kTestChannelInit = "TestChannelInit";  // ()
inline constexpr const char* kDownloadGame = "DownloadGame";        // (String url, String saveName)
inline constexpr const char* kInstallApk = "InstallApk";            // ()

// ----- the device query -----
inline constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
inline constexpr const char* kSdkInt = "SDK_INT";  // static int: the Android API level

// ----- standard classes -----
inline constexpr const char* kStringClass = "java.lang.String";
inline constexpr const char* kHashMapClass = "java.util.HashMap";
inline constexpr const char* kHashMapPut = "put";
inline constexpr const char* kHashMapPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

// ----- answers to the channel layer: messages to this scene object, one String argument each -----
inline constexpr const char* kListenerObject = "AndroidSDKListener";
inline constexpr const char* kInitCallback = "InitCallback";
// "0" for success, another integer for failure.
inline constexpr const char* kDownloadGameCallback = "DownloadGameCallback";
inline constexpr const char* kInstallApkCallback = "InstallApkCallback";
// An integer: the percentage downloaded.
inline constexpr const char* kDownloadGameProgressCallback = "DownloadGameProgressValueChangeCallback";
inline constexpr const char* kLoginCallback = "LoginCallback";
inline constexpr const char* kLogoutCallback = "LogoutCallback";
inline constexpr const char* kPayCallback = "PayCallback";

inline constexpr const char* kSuccessCode = "0";
inline constexpr const char* kFailureCode = "1";

}  // namespace thimbra::java_contract
