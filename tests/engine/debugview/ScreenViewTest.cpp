/*
 * Renders the engine's screen into a picture and probes single pixels to see where colliders,
 * marks, images and text land. Every fixture test runs twice, once with the canvas as an overlay
 * and once with it drawn by its own camera, and both must give the same pixels. Screen y counts up
 * from the bottom while picture rows count down from the top, so on this screen of height 100 a y
 * of 80 is row 20.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/debugview/ScreenView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/World.h"

namespace eng {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kWhite = Color::White();

// A 200 × 100 screen. The main camera at z = -10 sees 50 pixels a unit; the interface canvas, one unit a pixel,
// is drawn by an interface camera far from the field, or is an overlay.
class ScreenViewTest : public thimbra::test::World, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GetEngine().GetScreen().SetResolution(200, 100, true);
        SceneObject& eye = Spawn("Main Camera");
        eye.SetTag(Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 0, -10});
        Camera& main = eye.AddComponent<Camera>();
        main.SetOrthographic(true);
        // The orthographic size is half the visible height: 2 units over 100 pixels give the 50
        // pixels a unit, and the 200 pixel width shows x from -2 to 2.
        main.SetOrthographicSize(1);

        SceneObject& root = Spawn("UIRoot");
        // Lifts the whole interface out of the main camera's view, which covers only y from -1 to
        // 1.
        root.GetTransform().SetPosition({0, 500, 0});
        SceneObject& canvasObject = Spawn("Canvas", &root.GetTransform());
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        // Without the parameter the canvas keeps its default render mode, which is the overlay
        // run.
        if (GetParam()) {
            Camera& ui = Spawn("GuiCamera", &root.GetTransform()).AddComponent<Camera>();
            ui.SetOrthographic(true);
            canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
            canvas.SetWorldCamera(&ui);
        }
        canvas_ = &canvasObject;
    }
    // Places an element by its offset from the screen's centre at (100, 50). For example, {0, 30}
    // with size {40, 10} covers x 80 to 120 and y 75 to 85. It needs the canvas that SetUp stores.
    RectTransform& Element(const char* name, Vector2 at, Vector2 size) {
        RectTransform& rect = RectTransform::Of(Spawn(name, &canvas_->GetTransform()));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    // Alpha is not compared, so two colours that differ only in opacity count as near.
    static bool Near(Color a, Color b, float eps = 0.02f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
    }

    SceneObject* canvas_ = nullptr;
};

TEST_P(ScreenViewTest, FilledImagesAndTextsLandWhereTheScreenShowsThem) {
    RectTransform& bar = Element("bar", {0, 30}, {40, 10});  // screen x 80..120, y 75..85: picture rows 15..25
    Image& fill = bar.Owner().AddComponent<Image>();
    fill.SetColor(kRed);
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    // Half of the 40 pixel width is painted, x 80 to 100, so column 90 is red and column 110 is
    // not.
    fill.SetFillAmount(0.5f);
    RectTransform& label = Element("label", {0, -30}, {60, 20});  // screen y 10..30: picture rows 70..90
    MeshText& text = label.Owner().AddComponent<MeshText>();
    text.SetFontSize(16);
    text.SetAlignment(Alignment::MiddleCenter);
    text.SetText("12");

    const DebugCanvas picture = ScreenView::Render(GetEngine(), {});
    ASSERT_EQ(picture.Width(), 200);
    ASSERT_EQ(picture.Height(), 100);
    EXPECT_TRUE(Near(picture.Pixel(90, 20), kRed));
    EXPECT_FALSE(Near(picture.Pixel(110, 20), kRed)) << "half filled, from the left";
    EXPECT_FALSE(Near(picture.Pixel(90, 30), kRed));
    // "12" 16 wide in dots of 2 pixels, centred: it starts at x 92, its glyphs 5 below the line's top at 70.
    // The "1" lights the middle dot (x 94, 95) of its first row; the dot beside it stays dark.
    EXPECT_TRUE(Near(picture.Pixel(94, 76), kWhite));
    EXPECT_FALSE(Near(picture.Pixel(93, 76), kWhite));
    EXPECT_TRUE(Near(picture.Pixel(100, 76), kWhite)) << "the 2's top row";

    // The group sits on the label itself, and its alpha must reach the text, so a dot that was lit
    // before is gone in a second render.
    label.Owner().AddComponent<CanvasGroup>().SetAlpha(0);
    const DebugCanvas faded = ScreenView::Render(GetEngine(), {});
    EXPECT_FALSE(Near(faded.Pixel(94, 76), kWhite));
}

TEST_P(ScreenViewTest, TheWorldIsSeenThroughTheMainCameraUnderTheInterface) {
    SceneObject& box = Spawn("box");
    box.SetLayer(3);
    box.AddComponent<BoxCollider>().SetSize({1, 1, 1});  // screen 75..125 × 25..75
    DebugDrawing drawing;
    drawing.marks.push_back({{-1, 0, 0}, kRed});      // the pixel (50, 50)
    // If it were projected regardless, this mark would land at (150, 50), which is the pixel
    // checked below.
    drawing.marks.push_back({{1, 0, -20}, kWhite});  // behind the camera: not drawn
    const DebugCanvas picture = ScreenView::Render(GetEngine(), drawing);
    // Column 75 is the box's left edge: its centre is at column 100 and half a unit is 25 pixels.
    EXPECT_TRUE(Near(picture.Pixel(75, 50), TopDownView::LayerColor(3)));
    EXPECT_TRUE(Near(picture.Pixel(50, 50), kRed));
    EXPECT_FALSE(Near(picture.Pixel(150, 50), kWhite));

    // Covers the whole screen, so the pixel that showed the box before must now show the image's
    // blue.
    Image& cover = Element("cover", {0, 0}, {200, 100}).Owner().AddComponent<Image>();
    cover.SetColor({0, 0, 1, 1});
    const DebugCanvas covered = ScreenView::Render(GetEngine(), drawing);
    EXPECT_TRUE(Near(covered.Pixel(75, 50), {0, 0, 1, 1})) << "the interface is on top";
}

// The lambda names the two runs, so a failure in the test output tells which kind of canvas it
// came from.
INSTANTIATE_TEST_SUITE_P(Canvases, ScreenViewTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Camera" : "Overlay"; });

}  // namespace
}  // namespace eng
