#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace thimbra::test {

// An engine with an empty active scene and a manual clock; the base of every test that needs a world.
class World : public ::testing::Test {
protected:
    explicit World(eng::EngineSettings settings = {}) : engine_(std::make_unique<eng::Engine>(std::move(settings))) {}

    // The engine ends before the test's locals and members do, since components may still refer to them
    // in their destroy steps.
    void TearDown() override { engine_.reset(); }

    eng::Engine& GetEngine() { return *engine_; }
    // Steps n frames of dt seconds each.
    void StepFrames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine_->StepFrame(dt);
    }
    // Steps frames of dt until the condition holds, for work that finishes on other threads or peers (files,
    // servers on 127.0.0.1). The 30 s guard only keeps a broken build from hanging the suite; no test depends on
    // how long anything takes.
    bool StepUntil(const std::function<bool()>& condition, float dt = 1.0f / 60.0f) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            engine_->StepFrame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    eng::SceneObject& Spawn(std::string name, eng::Transform* parent = nullptr) {
        return eng::SceneObject::Create(std::move(name), parent);
    }
    // Ends the engine early (to test what happens at shutdown, or to start a fresh one).
    void ResetEngine(eng::EngineSettings settings = {}) {
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(std::move(settings));
    }

private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace thimbra::test
