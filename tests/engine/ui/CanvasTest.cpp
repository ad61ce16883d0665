/*
 * Checks how a screen size turns into a scale factor and how that factor sizes a canvas. The first
 * test hands screen sizes straight to a scaler. The CanvasTest fixture instead sets the engine's
 * screen, puts a scaler and a canvas on one layer and compares the resulting rectangles with
 * hand-computed ones. A changed scaler setting is read back at once, while a changed screen is
 * read only after a frame has been stepped.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::Canvas;
using eng::CanvasScaler;
using eng::RectTransform;
using eng::Vector2;

struct ScalerCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST(CanvasScalerTest, ScaleFactorFollowsWidthHeightOrTheirLogarithmicBlend) {
    // The portrait design screen of 750 × 1334.
    const ScalerCase cases[] = {
        {{750, 1334}, 0, 1},
        {{750, 1334}, 1, 1},
        {{1080, 1920}, 0, 1.44f},             // 1080 / 750
        {{1080, 1920}, 1, 1.4392804f},        // 1920 / 1334
        {{1536, 2048}, 1, 1.5352324f},        // a tablet, matched on height as the launch does
        {{1536, 2048}, 0.5f, 1.773177f},      // sqrt(2.048 × 1.5352324)
        {{375, 667}, 0, 0.5f},
        {{0, 1334}, 0, 1},                    // no screen: no scaling
    };
    // The size goes in as an argument, so these cases never set the engine's resolution. The
    // scaler is made inside the loop body and used within the lifetime of that pass's own engine.
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        eng::Engine engine;
        CanvasScaler& scaler = eng::SceneObject::Create("layer").AddComponent<CanvasScaler>();
        scaler.SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({750, 1334});
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f);
    }
}

class CanvasTest : public World {
protected:
    // The match value is left unset, and the tests rely on the default meaning width: 1080 / 750 =
    // 1.44. UIRoot carries no canvas, so the one on the layer below it is still a root.
    void SetUp() override {
        eng::RegisterUiComponents();
        GetEngine().GetScreen().SetResolution(1080, 1920, true);
        eng::SceneObject& layer = Spawn("LuanchLayer", &Spawn("UIRoot").GetTransform());
        scaler_ = &layer.AddComponent<CanvasScaler>();
        scaler_->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler_->SetReferenceResolution({750, 1334});
        canvas_ = &layer.AddComponent<Canvas>();
    }

    // The fixture adds no RectTransform itself, so this dereference relies on the layer having one
    // once its canvas is there.
    RectTransform& CanvasRect() { return *canvas_->GetComponent<RectTransform>(); }

    CanvasScaler* scaler_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_F(CanvasTest, ARootCanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.44f);
    // The size is the screen divided by the factor: 1080 / 1.44 = 750 and 1920 / 1.44 = 1333.33.
    // The world corners multiply it back into pixels, with index 0 at the lower left and 2 at the
    // upper right.
    ExpectVectorNear(CanvasRect().Size(), {750, 1333.3334f});
    const auto corners = CanvasRect().WorldCorners();
    ExpectVectorNear(corners[0], {0, 0, 0}, 1e-2f);
    ExpectVectorNear(corners[2], {1080, 1920, 0}, 1e-2f);

    // Matching the height, as the launch does on relatively wide screens, takes effect at once.
    scaler_->SetMatchWidthOrHeight(1);
    ExpectVectorNear(CanvasRect().Size(), {1080 / 1.4392804f, 1334});
}

TEST_F(CanvasTest, ALaterScreenChangeIsPickedUpInTheNextFrame) {
    GetEngine().GetScreen().SetResolution(1536, 2048, true);
    StepFrames(1);
    EXPECT_NEAR(canvas_->ScaleFactor(), 1536.0f / 750, 1e-5f);
    // The factor is now 2.048, so the height becomes 2048 / 2.048 = 1000 while the width stays at
    // the reference 750.
    ExpectVectorNear(CanvasRect().Size(), {750, 2048 * 750 / 1536.0f});
    ExpectVectorNear(CanvasRect().WorldCorners()[2], {1536, 2048, 0}, 1e-2f);
}

TEST_F(CanvasTest, ChildrenStretchedOverTheCanvasFillTheScreen) {
    RectTransform& panel = RectTransform::Of(Spawn("panel", &canvas_->GetTransform()));
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetOffsetMin({0, 0});
    panel.SetOffsetMax({0, 0});
    // The panel is not touched after this change. It has to follow the canvas through its anchors
    // alone, at a factor of 720 / 750 = 0.96.
    GetEngine().GetScreen().SetResolution(720, 1280, true);
    StepFrames(1);
    ExpectVectorNear(panel.WorldCorners()[0], {0, 0, 0}, 1e-2f);
    ExpectVectorNear(panel.WorldCorners()[2], {720, 1280, 0}, 1e-2f);
}

TEST_F(CanvasTest, NestedAndWorldSpaceCanvasesKeepTheirOwnRectangles) {
    RectTransform& inner = RectTransform::Of(Spawn("inner", &canvas_->GetTransform()));
    inner.SetSizeDelta({200, 100});
    Canvas& nested = inner.Owner().AddComponent<Canvas>();
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_TRUE(canvas_->IsRootCanvas());

    eng::SceneObject& world = Spawn("world");
    world.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
    // Set after the switch to world space, because a root canvas in the default mode takes its
    // size from the screen.
    RectTransform::Of(world).SetSizeDelta({3, 2});
    GetEngine().GetScreen().SetResolution(800, 600, true);
    StepFrames(1);
    ExpectVectorNear(inner.Size(), {200, 100});
    ExpectVectorNear(RectTransform::Of(world).Size(), {3, 2});
}

}  // namespace
}  // namespace thimbra::test
