#pragma once

#include <memory>
#include <string>

#include "src/net/HttpHandle.h"
#include "src/net/HttpParam.h"

namespace thimbra {

// Signed form posts to the game server: "<host>/<cmd>" with the fields "cmd" and "sig" added to the caller's
// own. The signature is the HMAC-SHA256, keyed with the game key, of the fields sorted by key and joined as
// "k=v&k=v", followed by the key itself. Main thread only.
//
// The default host and key are settings: the environment variables THIMBRA_GAME_HOST and THIMBRA_GAME_KEY,
// else the build's configuration (CMake cache entries of the same names). The key is never logged or sent.
class GameHttpTool {
public:
    static constexpr const char* kHostSetting = "THIMBRA_GAME_HOST";
    static constexpr const char* kKeySetting = "THIMBRA_GAME_KEY";

    static void Init(std::string host, std::string gameKey);

    // `param` may be null (then only "cmd" and "sig" are sent); the caller's fields are changed in place.
    // Without a host the callback gets (-1, "") at once, nothing is sent, and the result is null.
    static std::shared_ptr<HttpHandle> GamePost(const std::string& cmd, HttpParam* param,
                                                HttpHandle::Callback callback);
    static std::shared_ptr<HttpHandle> GamePostTimeout(const std::string& cmd, HttpParam* param, int timeout,
                                                       HttpHandle::Callback callback);

    // The signature of the fields as they stand: 64 lower-case hexadecimal digits.
    static std::string CalcSign(const HttpParam& param);
    static const std::string& Host();

private:
    static std::shared_ptr<HttpHandle> Send(const std::string& cmd, HttpParam* param, int timeout,
                                            HttpHandle::Callback callback);
};

}  // namespace thimbra
