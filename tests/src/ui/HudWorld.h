#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/battle/Tag.h"
#include "src/ui/UIComponents.h"
#include "src/ui/UITool.h"
#include "tests/support/World.h"

namespace thimbra::test {

// A file of the demo content project, by its package path.
inline std::string ReadDemoContent(const std::string& packagePath) {
    const char* root = std::getenv("THIMBRA_SOURCE_DIR");
    std::ifstream file(std::string(root ? root : ".") + "/content/demo/Assets/AssetsPackage/" + packagePath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// An instance of a demo interface template (ui/prefabs/battle/<name>.prefab) under the parent (none: a root).
inline eng::SceneObject& MakeDemoUi(const std::string& name, eng::Transform* parent) {
    const std::string path = "ui/prefabs/battle/" + name + ".prefab";
    std::string error;
    auto parsed = eng::Template::Parse(ReadDemoContent(path), path, error);
    EXPECT_TRUE(parsed) << error;
    return *parsed->Instantiate(parent);
}

// A world with the two cameras of the HUD on an 800 × 400 screen. The main camera looks along +z from
// (0, 0, -10), orthographic with a half height of 2: the world point (x, y, z) is on the pixel
// (400 + 100x, 200 + 100y). The UI camera draws a canvas of one unit per pixel with two layers: "HudLayer"
// (pivot at the centre: the local point of (x, y, z) is (100x, 100y)) and "MarkerLayer" (pivot at the lower
// left: (400 + 100x, 200 + 100y)). UITool has both cameras.
class HudWorld : public World {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 400;

    void SetUp() override {
        RegisterUiScripts();
        GetEngine().GetScreen().SetResolution(kWidth, kHeight, true);
        eng::SceneObject& main = Spawn("Main Camera");
        main.SetTag(eng::Camera::kMainCameraTag);
        main.GetTransform().SetPosition({0, 0, -10});
        mainCamera_ = &main.AddComponent<eng::Camera>();
        mainCamera_->SetOrthographic(true);
        mainCamera_->SetOrthographicSize(2);

        eng::SceneObject& root = Spawn("UIRoot");
        root.GetTransform().SetPosition({0, -1000, 0});
        eng::SceneObject& guiCamera = Spawn("GuiCamera", &root.GetTransform());
        guiCamera.SetTag(Tag::GuiCamera);
        uiCamera_ = &guiCamera.AddComponent<eng::Camera>();
        uiCamera_->SetOrthographic(true);
        uiCamera_->SetOrthographicSize(5);
        eng::SceneObject& canvasObject = Spawn("Canvas", &root.GetTransform());
        canvas_ = &canvasObject.AddComponent<eng::Canvas>();
        canvas_->SetRenderMode(eng::Canvas::RenderMode::ScreenSpaceCamera);
        canvas_->SetWorldCamera(uiCamera_);
        hud_ = &Layer("HudLayer", {0.5f, 0.5f});
        markers_ = &Layer("MarkerLayer", {0, 0});
        UITool::Init();
    }

    eng::RectTransform& Layer(const char* name, eng::Vector2 pivot) {
        eng::RectTransform& layer = eng::RectTransform::Of(Spawn(name, &canvas_->GetTransform()));
        layer.SetAnchorMin({0, 0});
        layer.SetAnchorMax({1, 1});
        layer.SetSizeDelta({0, 0});
        layer.SetPivot(pivot);
        layer.SetAnchoredPosition({0, 0});
        return layer;
    }

    eng::SceneObject& MakeFromContent(const std::string& name, eng::RectTransform& parent) {
        return MakeDemoUi(name, &parent.GetTransform());
    }

    template <class T>
    T* Part(eng::SceneObject& root, const char* path) {
        eng::Transform* found = root.GetTransform().Find(path);
        return found ? found->Owner().GetComponent<T>() : nullptr;
    }

    eng::SceneObject& Pawn(eng::Vector3 position, const char* name = "pawn") {
        eng::SceneObject& pawn = Spawn(name);
        pawn.GetTransform().SetPosition(position);
        return pawn;
    }

    // Steps frames of dt until the game time has reached t (the first frame at or past it).
    void StepUntilTime(float t, float dt = 1.0f / 60) {
        while (GetEngine().GetClock().Time() < t - 1e-6f) StepFrames(1, dt);
    }

    eng::Camera* mainCamera_ = nullptr;
    eng::Camera* uiCamera_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
    eng::RectTransform* hud_ = nullptr;
    eng::RectTransform* markers_ = nullptr;
};

}  // namespace thimbra::test
