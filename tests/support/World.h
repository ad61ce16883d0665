#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
