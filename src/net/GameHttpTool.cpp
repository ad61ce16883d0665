/*
 * Turns a command and its fields into a signed post. GamePost and GamePostTimeout differ only in
 * the time-out and meet in Send, which adds the command, signs the fields through CalcSign and
 * hands them to HttpSender. Host, key and the keyed HMAC live in one shared state, built on first
 * use from the settings and replaced by Init.
 */
#include "src/net/GameHttpTool.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EnvironmentSetting.h"
#include "engine/core/Log.h"
#include "src/base/CultureCompare.h"
#include "src/net/HmacSha256.h"
#include "src/net/HttpSender.h"

#ifndef THIMBRA_DEFAULT_GAME_HOST
#define THIMBRA_DEFAULT_GAME_HOST ""
#endif
#ifndef THIMBRA_DEFAULT_GAME_KEY
#define THIMBRA_DEFAULT_GAME_KEY ""
#endif

namespace thimbra {

namespace {

struct SigningState {
    std::string _host = eng::EnvironmentSetting(GameHttpTool::kHostSetting, THIMBRA_DEFAULT_GAME_HOST);
    std::string _gameKey = eng::EnvironmentSetting(GameHttpTool::kKeySetting, THIMBRA_DEFAULT_GAME_KEY);
    // Built from _gameKey, so it must stay declared after it: members are initialised in
    // declaration order.
    std::unique_ptr<HmacSha256> _hmac = std::make_unique<HmacSha256>(_gameKey);
    bool missingKeyReported = false;
};

SigningState& State() {
    static SigningState state;
    return state;
}

}  // namespace

void GameHttpTool::Init(std::string host, std::string gameKey) {
    SigningState& state = State();
    state._host = std::move(host);
    state._gameKey = std::move(gameKey);
    // The HMAC is keyed only at construction, so a new key needs a new object.
    state._hmac = std::make_unique<HmacSha256>(state._gameKey);
}

const std::string& GameHttpTool::Host() { return State()._host; }

std::shared_ptr<HttpHandle> GameHttpTool::GamePost(const std::string& cmd, HttpParam* param,
                                                   HttpHandle::Callback callback) {
    return Send(cmd, param, HttpSender::DefaultTimeout, std::move(callback));
}

std::shared_ptr<HttpHandle> GameHttpTool::GamePostTimeout(const std::string& cmd, HttpParam* param, int timeout,
                                                          HttpHandle::Callback callback) {
    return Send(cmd, param, timeout, std::move(callback));
}

std::shared_ptr<HttpHandle> GameHttpTool::Send(const std::string& cmd, HttpParam* param, int timeout,
                                               HttpHandle::Callback callback) {
    SigningState& state = State();
    if (state._host.empty()) {
        // Runs before this call returns, so the callback cannot rely on the returned handle.
        if (callback) callback(HttpHandle::kNotSent, "");
        return nullptr;
    }
    if (state._gameKey.empty() && !state.missingKeyReported) {
        state.missingKeyReported = true;
        eng::Log::Warning(std::string("GameHttpTool: no signing key is configured (set ") + kKeySetting +
                          "); the game server will refuse the requests");
    }
    HttpParam fields;
    // With a null param the local stands in; PostTimeout takes the fields by value, so the request
    // does not depend on its lifetime.
    HttpParam& signedFields = param ? *param : fields;
    // Set before signing so that the signature covers the command.
    signedFields.Set("cmd", cmd);
    signedFields.Set("sig", CalcSign(signedFields));
    return HttpSender::instance().PostTimeout(state._host + "/" + cmd, signedFields, timeout, std::move(callback));
}

// Sorts pointers, which leaves the caller's field order, and so the request body, unchanged.
// Fields b=2 and a=1 give a=1&b=2 with the key appended directly, no separator. Keys that compare
// equal keep insertion order.
std::string GameHttpTool::CalcSign(const HttpParam& param) {
    std::vector<const HttpParam::Field*> sorted;
    sorted.reserve(param.Size());
    for (const HttpParam::Field& field : param.Fields()) sorted.push_back(&field);
    std::ranges::stable_sort(sorted, [](const HttpParam::Field* a, const HttpParam::Field* b) {
        return CultureCompare(a->key, b->key) < 0;
    });
    std::string text;
    for (const HttpParam::Field* field : sorted) {
        if (!text.empty()) text += '&';
        text += FormatText("{0}={1}", field->key, field->value);
    }
    text += State()._gameKey;
    return State()._hmac->SignHex(text);
}

}  // namespace thimbra
