/*
 * Draws the scene's colliders from above, with x to the right and z up the picture, and checks the
 * result by single pixels and by a PNG read back from disk. The picture fits what is drawn plus a
 * margin of 2 units, at 16 pixels a unit, so its size and origin change with the scene. For that
 * reason each pixel test has its own conversion from world to picture, whose offsets must match
 * the area it sets up. The last test uses a canvas alone, without an engine.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "engine/debugview/TopDownView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace eng {
namespace {

class TopDownViewTest : public thimbra::test::World {
protected:
    SceneObject& Box(Vector3 position, Vector3 size, int layer, bool trigger = false) {
        SceneObject& object = Spawn("box");
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }
    static bool Near(Color a, Color b, float eps = 0.02f) {
        return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
    }
};

TEST_F(TopDownViewTest, DrawsCollidersByLayerWithZUpThePicture) {
    Box({0, 0, 0}, {10, 1, 10}, 3);  // the area: -10..10 with the margin of 2 (-7..7), 16 px a unit
    Box({4, 0, 4}, {2, 1, 2}, 12);   // north-east corner
    const DebugCanvas canvas = TopDownView::Render(GetEngine(), {});
    ASSERT_EQ(canvas.Width(), 14 * 16);
    ASSERT_EQ(canvas.Height(), 14 * 16);
    // Column 0 is x = -7 and row 0 is z = 7. The wall at (4, 4) is therefore read at column 176,
    // row 48.
    const auto pixelAt = [&](float x, float z) { return canvas.Pixel(int((x + 7) * 16), int((7 - z) * 16)); };
    const Color floor = TopDownView::LayerColor(3);
    const Color wall = TopDownView::LayerColor(12);
    EXPECT_FALSE(Near(floor, wall));
    // A solid collider is blended over the background, 0.8 of its layer colour to 0.2 of the
    // backdrop.
    EXPECT_TRUE(Near(pixelAt(-3, -3), floor * 0.8f + Color{0.08f, 0.08f, 0.1f, 1} * 0.2f, 0.03f));
    EXPECT_FALSE(Near(pixelAt(4, 4), pixelAt(-3, -3))) << "the wall sits at +x, +z: up and right";
    // The mirrored spot still shows plain floor, which would fail if z ran down the picture.
    EXPECT_TRUE(Near(pixelAt(4, -4), pixelAt(-3, -3)));
}

TEST_F(TopDownViewTest, TriggersAreOutlinedAndTheDrawingIsAdded) {
    Box({0, 0, 0}, {4, 1, 4}, 9, true);
    DebugDrawing drawing;
    drawing.marks.push_back({{0, 0, 0}, Color::White()});
    // The path reaches past the box, which spans only -2 to 2, and so widens the area that the
    // picture has to cover.
    drawing.paths.push_back({{{-3, 0, -3}, {3, 0, -3}}, Color::Yellow()});
    const DebugCanvas canvas = TopDownView::Render(GetEngine(), drawing);
    // The area: x -3..3 and z -3..2, with the margin x -5..5 and z -5..4.
    const auto pixelAt = [&](float x, float z) { return canvas.Pixel(int((x + 5) * 16), int((4 - z) * 16)); };
    // The point (1, 1) is inside the trigger but away from its outline, the mark and the path, so
    // only a fill could change it.
    EXPECT_TRUE(Near(pixelAt(1, 1), Color{0.08f, 0.08f, 0.1f, 1})) << "a trigger is not filled";
    EXPECT_TRUE(Near(pixelAt(0, 0), Color::White())) << "the hit mark";
    EXPECT_TRUE(Near(pixelAt(0, -3), Color::Yellow())) << "the path";
}

TEST_F(TopDownViewTest, WritesAPngAndReportsAFolderThatIsMissing) {
    Box({0, 0, 0}, {2, 1, 2}, 1);
    thimbra::test::TempDir dir;
    const std::string path = (dir.Path() / "view.png").string();
    std::string error;
    ASSERT_TRUE(TopDownView::WritePng(GetEngine(), {}, path, error)) << error;
    int width = 0, height = 0, channels = 0;
    // Decoding the file shows that it is a readable image, not merely that something was written.
    // The pixels belong to the caller and are freed at once, as only the size is checked.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    // The box reaches 1 unit each way and the margin adds 2, which makes 6 units across.
    EXPECT_EQ(width, 6 * 16);
    // Missing folders are not created: the write fails, and the message must contain the full
    // path.
    const std::string missing = (dir.Path() / "no" / "such" / "view.png").string();
    EXPECT_FALSE(TopDownView::WritePng(GetEngine(), {}, missing, error));
    EXPECT_NE(error.find(missing), std::string::npos);
}

TEST(DebugCanvasTest, DigitsAreDrawnAndEverythingIsClipped) {
    DebugCanvas canvas(20, 12, Color::Black());
    // At scale 1 a dot is one pixel and each digit takes four columns, so the 1 starts at column 1
    // and the 8 at column 5.
    canvas.DrawText({1, 1}, "18", Color::White(), 1);
    EXPECT_EQ(canvas.Pixel(2, 1).r, 1) << "the top of the 1";
    EXPECT_EQ(canvas.Pixel(1, 1).r, 0);
    EXPECT_EQ(canvas.Pixel(5, 3).r, 1) << "the middle bar of the 8";
    // The line runs far beyond both corners and the circle lies wholly outside; both calls must
    // cope with that. Reading outside the canvas gives a pixel with zero alpha.
    canvas.DrawLine({-100, -100}, {500, 500}, Color::Red());
    canvas.FillCircle({-50, 6}, 10, Color::Red());
    EXPECT_EQ(canvas.Pixel(-1, 0).a, 0);
}

}  // namespace
}  // namespace eng
