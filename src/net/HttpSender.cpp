/*
 * Creates the sender on first use and runs each post as a routine on it. PostTimeout numbers,
 * lists and starts a handle; when it completes, the handle calls Remove to leave the list.
 */
#include "src/net/HttpSender.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/web/WebSystem.h"

namespace thimbra {

namespace {

eng::Ref<HttpSender>& Slot() {
    static eng::Ref<HttpSender> slot;
    return slot;
}

}  // namespace

HttpSender& HttpSender::instance() {
    if (!Slot()) {
        eng::SceneObject& object = eng::SceneObject::Create("HttpSender");
        eng::Engine::Get().SurviveSceneChanges(object);
        Slot() = &object.AddComponent<HttpSender>();
    }
    return *Slot();
}

void HttpSender::OnCreate() {
    // The requests are stepped by the engine's web client: make sure it is there before the first one.
    eng::WebSystem::Of(eng::Engine::Get());
}

std::shared_ptr<HttpHandle> HttpSender::Post(std::string url, std::optional<HttpParam> param,
                                             HttpHandle::Callback callback) {
    return PostTimeout(std::move(url), std::move(param), DefaultTimeout, std::move(callback));
}

std::shared_ptr<HttpHandle> HttpSender::PostTimeout(std::string url, std::optional<HttpParam> param, int timeout,
                                                    HttpHandle::Callback callback) {
    ++_maxID;
    auto handle = std::make_shared<HttpHandle>(_maxID, "POST", std::move(url), std::move(param), timeout,
                                               std::move(callback));
    // Must be set before the routine can complete, since the handle reaches Remove through it.
    handle->_sender = this;
    // Listed before the start: were the routine to finish at once, Remove would otherwise come
    // first and the handle would stay listed.
    _handles.push_back(handle);
    StartRoutine(handle->Run());
    return handle;
}

// Matches by address; the running routine holds its own reference, so erasing here does not
// destroy the handle under it.
void HttpSender::Remove(const HttpHandle& handle) {
    std::erase_if(_handles, [&handle](const std::shared_ptr<HttpHandle>& listed) { return listed.get() == &handle; });
}

}  // namespace thimbra
