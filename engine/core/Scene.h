#pragma once

#include <cstddef>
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
    const std::vector<SceneObject*>& RootObjects() const;

private:
    friend class Engine;
    friend class SceneObject;

    // A root leaves a hole where it stood (each root knows its slot), so that removing many roots in one
    // frame costs no search of the list per root; the holes are closed before the list is read.
    void AddRoot(SceneObject& root);
    void RemoveRoot(SceneObject& root);
    std::size_t IndexOf(const SceneObject& root) const;
    void MoveRoot(SceneObject& root, std::size_t index);
    void CloseHoles() const;

    std::string name_;
    int handle_;
    bool persistent_;
    bool loaded_ = true;
    mutable std::vector<SceneObject*> roots_;
    mutable std::size_t holes_ = 0;
};

}  // namespace eng
