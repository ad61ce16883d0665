#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/base/Logger.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace thimbra::test {

// The data folders of a resource test: the installed bundle root and the persistent one, both real folders.
struct ResourceFolders {
    TempDir dir;
    std::string DataPath() const { return dir.File("data"); }
    std::string PersistentPath() const { return dir.File("persistent"); }
    std::string InstalledRoot() const { return DataPath() + "/installed/AssetBundles"; }
    std::string PersistentRoot() const { return PersistentPath() + "/AssetBundles"; }
};

// A world whose application data folders are temporary folders, with helpers to run the resource system's
// routines and requests frame by frame.
class ResourceWorld : protected ResourceFolders, public World {
protected:
    ResourceWorld() : World(Settings(*this)) { Logger::ResetState(); }

    static eng::EngineSettings Settings(const ResourceFolders& folders) {
        eng::EngineSettings settings;
        settings.dataPath = folders.DataPath();
        settings.persistentDataPath = folders.PersistentPath();
        return settings;
    }

    // Runs a routine on a helper object until it ends.
    bool Run(eng::Routine routine) {
        bool finished = false;
        auto& runner = Spawn("routine runner").AddComponent<RoutineRunner>();
        runner.StartRoutine(Wrap(std::move(routine), finished));
        return StepUntil([&] { return finished; });
    }

    std::vector<std::string> Errors() const { return Logger::ErrorList(); }

private:
    struct RoutineRunner : eng::Component {};
    static eng::Routine Wrap(eng::Routine routine, bool& finished) {
        co_await std::move(routine);
        finished = true;
    }
};

}  // namespace thimbra::test
