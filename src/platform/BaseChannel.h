#pragma once

#include <string>

#include "engine/java/JavaValue.h"

namespace thimbra {

// One distribution channel: how the channel's SDK is started and how the channel's operations reach the
// Java side. Parameter lists are Java values as they go to the Java side.
class BaseChannel {
public:
    virtual ~BaseChannel() = default;

    virtual void Init() = 0;
    virtual void DataTrackInit() {}
    virtual std::string GetCompanyName() { return "vornakel"; }
    virtual std::string GetBundleID() = 0;
    virtual std::string GetProductName() = 0;
    virtual bool IsInternalChannel() { return false; }
    virtual bool IsGooglePlay() { return false; }
    // `paramList`: the package's download address, the file name to save it as.
    virtual void DownloadGame(const eng::JavaArgs& paramList) = 0;
    virtual void InstallApk() = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void Pay(const eng::JavaArgs& paramList) = 0;
};

}  // namespace thimbra
