/*
 * Calls static methods of the Java analytics classes with C++ arguments. Class references are
 * looked up on first use and kept in the variables below, as is the device id, until Reset clears
 * them. An event with extra parameters goes through CallWithParams, which finds the helper class,
 * builds a Java map for the length of the call and checks the answer. A Java error becomes a
 * std::runtime_error naming the operation, whereas a missing bridge ends the call quietly.
 */
#include "src/platform/DataRangersSDK.h"

#include <optional>
#include <stdexcept>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaStandardClasses.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

namespace contract = java_contract;

// The public names are repeated in the contract, so a change to one alone stops the build.
// string_view makes this compare the characters; comparing the bare pointers would not.
static_assert(std::string_view(DataRangersSDK::APP_LOG_CLASS) == contract::kAppLogClass);
static_assert(std::string_view(DataRangersSDK::WHALER_GAME_HELPER_CLASS) == contract::kWhalerGameHelperClass);
static_assert(std::string_view(DataRangersSDK::GAME_REPORT_HELPER) == contract::kGameReportHelperClass);

namespace {

// State shared by all calls, without a lock, which is why the calls must stay on one thread.
std::optional<eng::JavaClass> appLogClass;
std::optional<eng::JavaClass> whalerGameHelperClass;
std::optional<eng::JavaClass> gameReportHelper;
std::optional<std::string> deviceId;

// The text reads like "DataRangersSDK.StartPlay: " followed by the Java error.
[[noreturn]] void Fail(const char* operation, const std::string& error) {
    throw std::runtime_error(std::string("DataRangersSDK.") + operation + ": " + error);
}

// The class reference, found on first use and kept; nothing without a Java side.
const eng::JavaClass* SdkClass(std::optional<eng::JavaClass>& kept, const char* name, const char* operation) {
    // The pointer leads into the kept optional, so it holds only until Reset; callers use it at
    // once and don't store it.
    if (kept) return &*kept;
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return nullptr;
    eng::JavaClassResult found = bridge->FindClass(name);
    // A failed lookup throws before anything is kept, so the next call searches again.
    if (!found.Ok()) Fail(operation, found.error);
    kept = std::move(found.javaClass);
    return &*kept;
}

// Takes the result by value so that its value can be moved out; an error never gets as far as the
// return.
eng::JavaValue Checked(const char* operation, eng::JavaResult result) {
    if (!result.Ok()) Fail(operation, result.error);
    return std::move(result.value);
}

// A Java hash map of the table, released whatever the call does.
class JavaMap {
public:
    JavaMap(const char* operation, const StringTable* table) : map_(AndroidTool::CreateJavaHashMap(table)) {
        // Throwing here means the destructor won't run, so it can count on map_ holding an object.
        if (!map_.Ok()) Fail(operation, map_.error);
    }
    ~JavaMap() { map_.object->Release(); }
    // A copy would release the same Java object a second time.
    JavaMap(const JavaMap&) = delete;
    JavaMap& operator=(const JavaMap&) = delete;

    const eng::JavaObjectPtr& Object() const { return map_.object; }

private:
    eng::JavaObjectResult map_;
};

// One call of a game helper's static method with the extra-parameter map as its last argument.
void CallWithParams(const char* operation, const char* method, eng::JavaArgs args, const StringTable* otherParams) {
    // The class comes first, so without a Java side no map is made.
    const eng::JavaClass* helper = SdkClass(whalerGameHelperClass, contract::kWhalerGameHelperClass, operation);
    if (!helper) return;
    // Lives to the end of the function, so the map is released after the call, also when Checked
    // throws. A null table still gives an empty map, so the Java method gets its last argument
    // either way.
    JavaMap params(operation, otherParams);
    args.emplace_back(params.Object());
    Checked(operation, helper->CallStatic(method, args));
}

// kResultFail is not tested for: 3 and an unknown 7 alike reach the last return.
const char* ResultFieldName(int result) {
    if (result == DataRangersSDK::kResultSuccess) return contract::kPlayResultSuccess;
    if (result == DataRangersSDK::kResultUncompleted) return contract::kPlayResultUncompleted;
    return contract::kPlayResultFail;
}

}  // namespace

// Without a Java side the answer is an empty string and is not kept, so the id can still be
// fetched once a bridge exists.
std::string DataRangersSDK::GetDeviceId() {
    if (deviceId) return *deviceId;
    const eng::JavaClass* appLog = SdkClass(appLogClass, contract::kAppLogClass, "GetDeviceId");
    if (!appLog) return "";
    const eng::JavaValue answer = Checked("GetDeviceId", appLog->CallStatic(contract::kGetDid));
    // A null id (the SDK has none yet) is not kept, so a later call asks again.
    deviceId = eng::JavaStringText(answer);
    return deviceId.value_or("");
}

void DataRangersSDK::SentEvent(const std::string& name, const StringTable& eventValues) {
    ActivityBridge::SentDataRangersEvent(name, eventValues);
}

void DataRangersSDK::OnEventPurchase(const std::string& content_type, const std::string& content_name,
                                     const std::string& content_id, int content_num,
                                     const std::string& payment_channel, const std::string& currency,
                                     bool is_success, int currency_amount) {
    // This event uses a different helper class and takes no parameter map, so it doesn't go
    // through CallWithParams.
    const eng::JavaClass* helper = SdkClass(gameReportHelper, contract::kGameReportHelperClass, "OnEventPurchase");
    if (!helper) return;
    Checked("OnEventPurchase",
            helper->CallStatic(contract::kOnEventPurchase,
                               {content_type, content_name, content_id, std::int32_t{content_num}, payment_channel,
                                currency, is_success, std::int32_t{currency_amount}}));
}

void DataRangersSDK::StartPlay(const std::string& ectype_name, const StringTable* otherParams) {
    CallWithParams("StartPlay", contract::kStartPlay, {ectype_name}, otherParams);
}

// The Java method wants a constant of the play-result class rather than a number, so the constant
// is read from a static field first and passed between the name and the duration.
void DataRangersSDK::EndPlay(const std::string& ectype_name, int result, int duration,
                             const StringTable* otherParams) {
    // Checked here as well as in SdkClass, because this method uses the bridge directly before it
    // gets to CallWithParams.
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return;
    // Looked up anew at each call and not kept, so Reset has nothing to clear for it.
    eng::JavaClassResult results = bridge->FindClass(contract::kPlayResultClass);
    if (!results.Ok()) Fail("EndPlay", results.error);
    const eng::JavaValue resultValue = Checked("EndPlay", results.javaClass->GetStatic(ResultFieldName(result)));
    CallWithParams("EndPlay", contract::kEndPlay, {ectype_name, resultValue, std::int32_t{duration}}, otherParams);
}

void DataRangersSDK::AdButtonClick(const std::string& ad_type, const std::string& ad_position_type,
                                   const std::string& ad_position, const StringTable* otherParams) {
    CallWithParams("AdButtonClick", contract::kAdButtonClick, {ad_type, ad_position_type, ad_position}, otherParams);
}

void DataRangersSDK::AdShow(const std::string& ad_type, const std::string& ad_position_type,
                            const std::string& ad_position, const StringTable* otherParams) {
    CallWithParams("AdShow", contract::kAdShow, {ad_type, ad_position_type, ad_position}, otherParams);
}

void DataRangersSDK::AdShowEnd(const std::string& ad_type, const std::string& ad_position_type,
                               const std::string& ad_position, const std::string& result,
                               const StringTable* otherParams) {
    CallWithParams("AdShowEnd", contract::kAdShowEnd, {ad_type, ad_position_type, ad_position, result}, otherParams);
}

// Any class reference added to the kept variables must be cleared here too, or it would outlive
// the Java side it came from.
void DataRangersSDK::Reset() {
    appLogClass.reset();
    whalerGameHelperClass.reset();
    gameReportHelper.reset();
    deviceId.reset();
}

}  // namespace thimbra
