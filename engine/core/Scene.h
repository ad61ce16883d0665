#pragma once

#include <string>
#include <vector>

namespace eng {

class SceneObject;

// A loaded scene: a name and its root objects in order. Scenes are owned by the engine. The persistent
// scene holds the objects that survive scene changes.
class Scene {
public:
    Scene(std::string name, int handle, bool persistent) : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsPersistent() const { return persistent_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<SceneObject*>& RootObjects() const { return roots_; }

private:
    friend class Engine;
    friend class SceneObject;

    std::string name_;
    int handle_;
    bool persistent_;
    bool loaded_ = true;
    std::vector<SceneObject*> roots_;
};

}  // namespace eng
