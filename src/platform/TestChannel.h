#pragma once

#include "src/platform/BaseChannel.h"

namespace thimbra {

// The test channel: its operations are the running activity's methods of the Java contract.
class TestChannel : public BaseChannel {
public:
    void Init() override;
    std::string GetBundleID() override { return "com.vornakel.thimbra.mi"; }
    std::string GetProductName() override { return "Vellumgard"; }
    bool IsInternalChannel() override { return false; }
    // Calls "DownloadGame" with elements 0 and 1; an element that is missing or not a string goes as null.
    void DownloadGame(const eng::JavaArgs& paramList) override;
    void InstallApk() override;
    // The test channel has no account or payment service.
    void Login() override {}
    void Logout() override {}
    void Pay(const eng::JavaArgs&) override {}
};

}  // namespace thimbra
