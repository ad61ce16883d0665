#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/debugview/ScreenView.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIHitNumScript.h"
#include "src/ui/UIPawnScript.h"
#include "src/ui/UIPlotDialogScript.h"
#include "src/ui/UITool.h"
#include "tests/src/ui/HudWorld.h"
#include "tests/support/TempDir.h"

namespace thimbra::test {
namespace {

using eng::Vector2;
using eng::Vector3;

constexpr int kWidth = 750;
constexpr int kHeight = 1334;
// The demo template's colours.
const eng::Color kHpRed{0.9f, 0.18f, 0.16f, 1};
const eng::Color kTrailYellow{1, 0.85f, 0.4f, 1};
const eng::Color kHitNumber{1, 0.95f, 0.35f, 1};
// The bubble is 95 % opaque over the picture's background (0.08, 0.08, 0.1).
const eng::Color kBubble{0.96f * 0.95f + 0.08f * 0.05f, 0.94f * 0.95f + 0.08f * 0.05f, 0.86f * 0.95f + 0.1f * 0.05f, 1};

// The master and two monsters of the demo with their overlays from the demo templates, seen by a perspective
// main camera on a 750 × 1334 screen (where the demo canvas is one unit a pixel); the picture is written as
// PNG and read back.
class HudSnapshotTest : public World {
protected:
    void SetUp() override {
        RegisterUiScripts();
        GetEngine().GetScreen().SetResolution(kWidth, kHeight, true);
        eng::SceneObject& eye = Spawn("Main Camera");
        eye.SetTag(eng::Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 0, -10});
        eye.AddComponent<eng::Camera>().SetFieldOfView(60);
        eng::SceneObject& root = MakeDemoUi("ui_root", nullptr);
        hud_ = root.GetTransform().Find("Canvas/HudLayer")->Owner().GetComponent<eng::RectTransform>();
        UITool::Init();
        StepFrames(1);
    }

    // The pixel of a world point by the perspective formula: a vertical view of 60° at the point's depth.
    static Vector2 ScreenOf(Vector3 world) {
        const float depth = world.z + 10;
        const float halfHeight = depth * std::tan(30.0f * 3.1415927f / 180);
        const float halfWidth = halfHeight * float(kWidth) / float(kHeight);
        return {kWidth * (0.5f + 0.5f * world.x / halfWidth), kHeight * (0.5f + 0.5f * world.y / halfHeight)};
    }

    eng::SceneObject& AddPawn(const char* name, Vector3 at) {
        eng::SceneObject& pawn = Spawn(name);
        pawn.GetTransform().SetPosition(at);
        pawn.SetLayer(9);
        eng::CapsuleCollider& body = pawn.AddComponent<eng::CapsuleCollider>();
        body.SetTrigger(true);
        return pawn;
    }
    UIPawnScript& AddBar(eng::SceneObject& pawn) {
        UIPawnScript& bar = *MakeDemoUi("ui_pawn_hud", &hud_->GetTransform()).GetComponent<UIPawnScript>();
        bar.Init(hud_, &pawn, true, false);
        return bar;
    }

    struct Image {
        int width = 0, height = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
        // The colour at a screen pixel (y up), as the picture shows it.
        eng::Color At(Vector2 screen) const {
            const int x = int(std::floor(screen.x));
            const int y = int(std::floor(float(kHeight) - screen.y));
            if (x < 0 || y < 0 || x >= width || y >= height) return eng::Color::Clear();
            const unsigned char* p = pixels.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        }
        // Pixels of the colour inside the screen rectangle around a centre.
        int Count(Vector2 centre, Vector2 half, eng::Color colour) const {
            int count = 0;
            for (float y = centre.y - half.y; y <= centre.y + half.y; ++y) {
                for (float x = centre.x - half.x; x <= centre.x + half.x; ++x) count += Near(At({x, y}), colour);
            }
            return count;
        }
    };
    Image Snapshot() {
        const std::string path = dir_.File("screen.png");
        std::string error;
        EXPECT_TRUE(eng::ScreenView::WritePng(GetEngine(), {}, path, error)) << error;
        Image image;
        int channels = 0;
        image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 4));
        EXPECT_TRUE(image.pixels);
        return image;
    }
    static bool Near(eng::Color a, eng::Color b) {
        return std::fabs(a.r - b.r) <= 0.02f && std::fabs(a.g - b.g) <= 0.02f && std::fabs(a.b - b.b) <= 0.02f;
    }

    TempDir dir_;
    eng::RectTransform* hud_ = nullptr;
};

TEST_F(HudSnapshotTest, ThePictureShowsTheBarsNumbersAndBubbleOverTheirPawns) {
    const Vector3 masterAt{0, -2, 0}, walkerAt{-2, 1, 4}, hopperAt{2.5f, 3, 2};
    eng::SceneObject& master = AddPawn("master", masterAt);
    eng::SceneObject& walker = AddPawn("walker", walkerAt);
    eng::SceneObject& hopper = AddPawn("hopper", hopperAt);
    AddBar(master).SetPlayerHPValue(100, 100, 0);
    UIPawnScript& walkerBar = AddBar(walker);
    walkerBar.SetMonsterHPValue(100, 100);
    AddBar(hopper).SetMonsterHPValue(100, 100);
    UIPlotDialogScript& bubble = *MakeDemoUi("ui_plot_dialog", &hud_->GetTransform()).GetComponent<UIPlotDialogScript>();
    bubble.Init(hud_, &master);
    bubble.ShowText("ON TO THE GATE");
    StepUntil([this] { return GetEngine().GetClock().Time() >= 1.6f; });

    walkerBar.SetMonsterHPValue(30, 100);  // cut at once; the trail waits 0.2 s
    UIHitNumScript& number = *MakeDemoUi("ui_hit_num", &hud_->GetTransform()).GetComponent<UIHitNumScript>();
    number.Init(hud_, &walker, {0, 1.2f, 0});
    number.Show("Normal", "-70");
    StepFrames(1);
    const Image picture = Snapshot();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    // Each bar 75 above its pawn, 78 wide inside its frame: red where its fill reaches, nothing past its ends.
    for (const Vector3 at : {masterAt, hopperAt}) {
        const Vector2 bar = ScreenOf(at) + Vector2{0, 75};
        SCOPED_TRACE(testing::Message() << "bar at " << bar.x << ", " << bar.y);
        EXPECT_TRUE(Near(picture.At(bar + Vector2{-30, 0}), kHpRed));
        EXPECT_TRUE(Near(picture.At(bar + Vector2{30, 0}), kHpRed));
        EXPECT_FALSE(Near(picture.At(bar + Vector2{45, 0}), kHpRed));
        EXPECT_FALSE(Near(picture.At(bar + Vector2{0, 12}), kHpRed));
    }
    const Vector2 walkerBarAt = ScreenOf(walkerAt) + Vector2{0, 75};
    EXPECT_TRUE(Near(picture.At(walkerBarAt + Vector2{-30, 0}), kHpRed)) << "30 % left";
    EXPECT_TRUE(Near(picture.At(walkerBarAt + Vector2{10, 0}), kTrailYellow)) << "the trail behind the cut";

    // The number over the walker, 1.2 above it (its animation has only begun to raise it).
    const Vector2 numberAt = ScreenOf(walkerAt + Vector3{0, 1.2f, 0});
    EXPECT_GT(picture.Count(numberAt + Vector2{0, 5}, {40, 20}, kHitNumber), 20);
    EXPECT_EQ(picture.Count(ScreenOf(hopperAt) + Vector2{0, 5}, {40, 20}, kHitNumber), 0);

    // The bubble's background stands 100 above the master, 440 wide, its text typed out on it.
    const Vector2 bubbleAt = ScreenOf(masterAt) + Vector2{0, 100};
    EXPECT_TRUE(Near(picture.At(bubbleAt + Vector2{-210, 10}), kBubble));
    EXPECT_TRUE(Near(picture.At(bubbleAt + Vector2{210, 80}), kBubble));
    EXPECT_FALSE(Near(picture.At(bubbleAt + Vector2{-230, 10}), kBubble));
    EXPECT_GT(picture.Count(bubbleAt + Vector2{0, 45}, {200, 30}, {0.15f, 0.12f, 0.1f, 1}), 50) << "the typed text";
}

}  // namespace
}  // namespace thimbra::test
