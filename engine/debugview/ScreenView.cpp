/*
 * Paints an approximate picture of the screen from flat shapes. Render chooses the scale and sets
 * up a Picture, through which world and interface points are projected into picture pixels. The
 * world comes first, as collider outlines followed by the caller's debug drawing, then the root
 * canvases in sorting order, each walked from parent to child. There is no depth test, so whatever
 * is drawn later covers what came before, and the order of the calls decides what is on top.
 * Without a main camera the world and the world-space canvases are left out.
 */
#include "engine/debugview/ScreenView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Utf8.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSpace.h"

namespace eng {
namespace {

const Color kBackground{0.08f, 0.08f, 0.1f, 1};
// One font dot is this share of the font size: 4 dots make the narrow advance.
constexpr float kDotPerFontSize = TextLayout::kNarrowAdvance / 4;

// Screen pixels to picture pixels (y down), and the projections into the picture.
struct Picture {
    DebugCanvas canvas;
    float scale;
    float screenHeight;

    // Screen y counts up from the bottom and picture y down from the top. With scale 0.5 and a
    // screen 1000 high, (200, 900) becomes (100, 50).
    Vector2 FromScreen(Vector2 screen) const { return {screen.x * scale, (screenHeight - screen.y) * scale}; }
    // False for a point with no place on the screen.
    bool Project(const Camera* camera, const Vector3& world, Vector2& point) const {
        const ScreenPoint screen = UiSpace::WorldToScreenPoint(camera, world);
        // The output point is left untouched here, so callers must not use it after a false
        // result.
        if (!screen.inFront) return false;
        point = FromScreen(screen.position);
        return true;
    }
    void Line(const Camera* camera, const Vector3& from, const Vector3& to, Color color) {
        Vector2 a, b;
        // A line with one end off the projection is left out whole, as there is no picture point
        // to draw it to.
        if (Project(camera, from, a) && Project(camera, to, b)) canvas.DrawLine(a, b, color);
    }
};

Color Faded(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

// ----- the world -----

void DrawBox(Picture& picture, const Camera& camera, const BoxCollider& box, Color color) {
    const Transform& transform = box.GetTransform();
    // Half extents in the collider's local space; TransformPoint then applies the object's scale,
    // rotation and position to each corner.
    const Vector3 half = box.Size() * 0.5f;
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side in x, y and z: corner 5 is (+, -, +).
        const Vector3 sign{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
        corners[std::size_t(i)] = transform.TransformPoint(box.Center() + Scale(half, sign));
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Corners joined by an edge differ in one bit. Starting only from the corner where
            // that bit is clear draws each of the 12 edges once.
            if (!(i & bit)) picture.Line(&camera, corners[std::size_t(i)], corners[std::size_t(i | bit)], color);
        }
    }
}

// A round collider as the circle it covers on the screen around its centre.
void DrawRound(Picture& picture, const Camera& camera, const Vector3& centre, float radius, Color color, bool solid) {
    Vector2 middle, edge;
    // The camera's right axis runs across the view, so the projected offset gives the radius as it
    // appears at the centre's distance.
    const Vector3 side = camera.GetTransform().Right() * radius;
    if (!picture.Project(&camera, centre, middle) || !picture.Project(&camera, centre + side, edge)) return;
    // At least one pixel, so that a tiny or distant collider still shows.
    const float pixels = std::max(1.0f, Distance(middle, edge));
    if (solid) picture.canvas.FillCircle(middle, pixels, Faded(color, 0.35f));
    picture.canvas.DrawCircle(middle, pixels, color);
}

void DrawMesh(Picture& picture, const Camera& camera, const MeshCollider& mesh, Color color) {
    const Transform& transform = mesh.GetTransform();
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    const int count = int(vertices.size());
    const auto at = [&](int index) { return transform.TransformPoint(vertices[std::size_t(index)]); };
    // Three indices form a triangle; an incomplete group at the end is ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // The vertex lookup is unchecked, so a triangle with an index out of range is skipped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        picture.Line(&camera, at(a), at(b), color);
        picture.Line(&camera, at(b), at(c), color);
        picture.Line(&camera, at(c), at(a), color);
    }
}

void DrawCollider(Picture& picture, const Camera& camera, const Collider& collider) {
    const Color color = TopDownView::LayerColor(collider.Layer());
    const Transform& transform = collider.GetTransform();
    const Vector3 scale = transform.LossyScale();
    // A circle has one radius, so the axis with the largest absolute scale decides: (1, -3, 2)
    // multiplies it by 3. Boxes and meshes get their scale through TransformPoint instead.
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        DrawBox(picture, camera, *box, color);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        DrawRound(picture, camera, transform.TransformPoint(sphere->Center()), sphere->Radius() * largest, color,
                  !collider.IsTrigger());
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // A capsule is drawn by its radius alone, as a circle around its centre; its height plays
        // no part.
        DrawRound(picture, camera, transform.TransformPoint(capsule->Center()), capsule->Radius() * largest, color,
                  !collider.IsTrigger());
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        DrawMesh(picture, camera, *mesh, color);
    }
}

void DrawWorld(Picture& picture, Engine& engine, const Camera& camera, const DebugDrawing& drawing) {
    for (const auto& scene : engine.Scenes()) {
        if (!scene->IsLoaded()) continue;
        for (SceneObject* root : scene->RootObjects()) {
            root->VisitSubtree(false, [&](const SceneObject& object) {
                for (const Collider* collider : object.GetComponents<Collider>()) {
                    // The object's layer must be one the camera draws, so the picture leaves out
                    // colliders on layers hidden from it.
                    if (collider->IsActiveAndEnabled() && camera.DrawsLayer(object.Layer())) {
                        DrawCollider(picture, camera, *collider);
                    }
                }
                return true;
            });
        }
    }
    for (const auto& path : drawing.paths) {
        // Starts at the second point and joins each to the one before; a path with fewer than two
        // points draws nothing.
        for (std::size_t i = 1; i < path.points.size(); ++i) picture.Line(&camera, path.points[i - 1], path.points[i], path.color);
    }
    for (const auto& segment : drawing.segments) picture.Line(&camera, segment.from, segment.to, segment.color);
    for (const auto& label : drawing.labels) {
        DrawRound(picture, camera, label.position, label.radius, label.color, true);
        Vector2 centre;
        if (picture.Project(&camera, label.position, centre)) {
            // The radius is in world units and shrinks with distance, but the text keeps its pixel
            // size and sits 3 pixels right of and below the centre.
            picture.canvas.DrawText({centre.x + 3, centre.y + 3}, label.text, label.color);
        }
    }
    for (const auto& mark : drawing.marks) {
        Vector2 point;
        if (picture.Project(&camera, mark.position, point)) picture.canvas.DrawCross(point, 3, mark.color);
    }
}

// ----- the interface -----

// An element's rectangle in the picture: its corners (bottom-left, top-left, top-right, bottom-right) and
// picture pixels per unit of its own.
struct Placed {
    std::array<Vector2, 4> corners;
    // Stays 1 when the rectangle has neither width nor height.
    float pixelsPerUnit = 1;
};

// Gives up on the first corner that cannot be projected, leaving the result partly filled; use it
// only after true.
bool Place(const Picture& picture, const Camera* camera, const RectTransform& rect, Placed& placed) {
    const std::array<Vector3, 4> world = rect.WorldCorners();
    for (std::size_t i = 0; i < 4; ++i) {
        if (!picture.Project(camera, world[i], placed.corners[i])) return false;
    }
    const float width = rect.Size().x;
    const float height = rect.Size().y;
    if (width > 0) {
        // The bottom edge in pixels over the width in units: 200 units shown across 100 pixels
        // give 0.5. The left edge serves when there is no width to divide by.
        placed.pixelsPerUnit = Distance(placed.corners[0], placed.corners[3]) / width;
    } else if (height > 0) {
        placed.pixelsPerUnit = Distance(placed.corners[0], placed.corners[1]) / height;
    }
    return true;
}

Vector2 Between(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

// The part of the rectangle a filled image shows.
std::vector<Vector2> FilledShape(const Image& image, const std::array<Vector2, 4>& c) {
    const Vector2 bl = c[0], tl = c[1], tr = c[2], br = c[3];
    if (image.GetType() != Image::Type::Filled) return {bl, tl, tr, br};
    const float f = image.FillAmount();
    switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the right: at 0.25 the left edge moves three quarters of the way
            // across, and the last quarter remains.
            if (image.FillOrigin() == 1) return {Between(bl, br, 1 - f), Between(tl, tr, 1 - f), tr, br};
            return {bl, tl, Between(tl, tr, f), Between(bl, br, f)};
        case Image::FillMethod::Vertical:
            // Here origin 1 fills from the top downwards, any other origin from the bottom up.
            if (image.FillOrigin() == 1) return {Between(bl, tl, 1 - f), tl, tr, Between(br, tr, 1 - f)};
            return {bl, Between(bl, tl, f), Between(br, tr, f), br};
        default: {
            // A sweep from the top, clockwise or not, over the ellipse the rectangle holds.
            const Vector2 centre = (bl + tr) * 0.5f;
            // Half the rectangle's sides as vectors, so the sweep follows a stretched or tilted
            // rectangle.
            const Vector2 right = (br - bl) * 0.5f;
            const Vector2 up = (tl - bl) * 0.5f;
            const float direction = image.FillClockwise() ? 1.0f : -1.0f;
            std::vector<Vector2> pie{centre};
            // A full turn takes 48 steps and a quarter 12; at least 2 are kept for small amounts.
            const int steps = std::max(2, int(std::ceil(f * 48)));
            for (int i = 0; i <= steps; ++i) {
                const float angle = direction * 6.2831853f * f * float(i) / float(steps);
                // Angle 0 points along up, and a positive angle turns towards right, which is
                // clockwise on the screen.
                pie.push_back(centre + right * std::sin(angle) + up * std::cos(angle));
            }
            return pie;
        }
    }
}

// The image appears as a flat shape in its own colour; its alpha is multiplied by that of the
// groups around it.
void DrawImage(Picture& picture, const Image& image, const Placed& placed, float alpha) {
    const std::vector<Vector2> shape = FilledShape(image, placed.corners);
    picture.canvas.FillPolygon(shape, Faded(image.GetColor(), alpha));
}

// Lines of runs laid into the rectangle by the alignment, top-left of the rectangle as the origin.
void DrawLines(Picture& picture, const std::vector<TextLine>& lines, float fontSize, Alignment alignment, Color color,
               const Placed& placed, Vector2 rectSize) {
    // Layout sizes are in the rectangle's own units; multiplying by this turns them into picture
    // pixels.
    const float unit = placed.pixelsPerUnit;
    const float lineHeight = TextLayout::kLineHeight * fontSize;
    const float blockHeight = lineHeight * float(lines.size());
    const Vector2 topLeft = placed.corners[1];
    // The free height is shared out by the alignment: a block of 40 in a rectangle of 100, at
    // fraction 0.5 and 2 pixels per unit, starts 60 pixels down. A block taller than the rectangle
    // gives a negative share and may stick out above.
    float y = topLeft.y + (rectSize.y - blockHeight) * RowFraction(alignment) * unit;
    const float dot = kDotPerFontSize * fontSize * unit;
    // Centres the five dot rows of a glyph in the line height.
    const float glyphTop = (lineHeight - 5 * kDotPerFontSize * fontSize) * 0.5f * unit;
    for (const TextLine& line : lines) {
        float x = topLeft.x + (rectSize.x - line.width) * ColumnFraction(alignment) * unit;
        for (const TextRun& run : line.runs) {
            if (run.kind == TextRun::Kind::Sprite) {
                const float size = TextLayout::kSpriteAdvance * fontSize * unit;
                // A plain block stands for the sprite: 60% of its advance wide, with 20% left free
                // on either side.
                const Vector2 corner{x + size * 0.2f, y + glyphTop};
                picture.canvas.FillRect(corner, {corner.x + size * 0.6f, corner.y + 5 * dot}, color);
                // Moves on by the full advance, margins included, so the text after the sprite
                // keeps its place.
                x += size;
                continue;
            }
            // NextUtf8Character moves the position itself, by at least one byte even in damaged
            // text, so the loop ends.
            for (std::size_t position = 0; position < run.content.size();) {
                const char32_t character = NextUtf8Character(run.content, position);
                const float advance = TextLayout::Advance(character) * fontSize * unit;
                const Vector2 corner{x, y + glyphTop};
                // DrawGlyph does the drawing inside this condition. When the font lacks the
                // character, an empty box of glyph height marks its place; a space just advances.
                if (character != U' ' && !picture.canvas.DrawGlyph(corner, character, color, dot)) {
                    const std::array<Vector2, 4> box = {corner, Vector2{corner.x + advance * 0.8f, corner.y},
                                                        Vector2{corner.x + advance * 0.8f, corner.y + 5 * dot},
                                                        Vector2{corner.x, corner.y + 5 * dot}};
                    picture.canvas.DrawPolygon(box, color);
                }
                x += advance;
            }
        }
        y += lineHeight * unit;
    }
}

// Alpha is passed by value, so a group's fade reaches this object and its descendants but not its
// siblings.
void DrawElement(Picture& picture, const Camera* camera, const SceneObject& object, float alpha) {
    // Returning here leaves out the whole subtree.
    if (!object.ActiveInHierarchy()) return;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        // With 0.5 from above and a group alpha of 0.5 the result is 0.25, or 0.5 if the group
        // ignores its parents. A disabled group changes nothing.
        if (group->Enabled()) alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    Placed placed;
    // Failing this test skips only the element's own drawing. The children are still visited,
    // since a group further down may ignore a parent alpha of 0 and an object without a rectangle
    // may hold ones that have it.
    if (rect && alpha > 0 && Place(picture, camera, *rect, placed)) {
        for (const auto& component : object.Components()) {
            if (!component->Enabled() || component->IsDestroying()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                DrawImage(picture, *image, placed, alpha);
            } else if (const auto* mesh = dynamic_cast<const MeshText*>(component.get())) {
                // This component hands over lines already laid out, while Text below is parsed and
                // broken into lines here.
                DrawLines(picture, mesh->Lines(), mesh->FontSize(), mesh->GetAlignment(), Faded(mesh->GetColor(), alpha),
                          placed, rect->Size());
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                DrawLines(picture, TextLayout::BreakLines(TextLayout::Parse(text->GetText(), false), float(text->FontSize()), 0),
                          float(text->FontSize()), text->GetAlignment(), Faded(text->GetColor(), alpha), placed, rect->Size());
            }
        }
    }
    // Children come after their parent and in sibling order, so they cover the parent and later
    // siblings cover earlier ones.
    for (const Transform* child : object.GetTransform().Children()) DrawElement(picture, camera, child->Owner(), alpha);
}

void DrawInterface(Picture& picture, Engine& engine, const Camera* worldCamera) {
    std::vector<const Canvas*> roots;
    for (const Canvas* canvas : engine.FindComponents<Canvas>()) {
        // Nested canvases are reached by the walk down from their root; listing them here too
        // would draw them twice.
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas);
    }
    // Stable, so canvases with equal sorting order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const Canvas* canvas : roots) {
        const bool inWorld = canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace;
        if (inWorld && !worldCamera) continue;
        // A world-space canvas is seen through the main camera, the others through the camera they
        // name themselves.
        DrawElement(picture, inWorld ? worldCamera : canvas->DrawingCamera(), canvas->Owner(), 1);
    }
}

}  // namespace

DebugCanvas ScreenView::Render(Engine& engine, const DebugDrawing& drawing, const ScreenViewOptions& options) {
    const Screen& screen = engine.GetScreen();
    const float largest = float(std::max(screen.Width(), screen.Height()));
    // The longer side is held to maxPixels: 1920 x 1080 with a limit of 960 and a requested scale
    // of 1 gives 0.5, a picture of 960 x 540.
    const float scale = std::min(options.scale, float(options.maxPixels) / largest);
    // A side that rounds to 0 is raised to 1, since DebugCanvas asserts a size of at least 1 x 1.
    Picture picture{DebugCanvas(std::max(1, int(std::lround(float(screen.Width()) * scale))),
                                std::max(1, int(std::lround(float(screen.Height()) * scale))), kBackground),
                    scale, float(screen.Height())};
    const Camera* camera = Camera::Main();
    if (camera) DrawWorld(picture, engine, *camera, drawing);
    DrawInterface(picture, engine, camera);
    // A member of a local object is not moved on return by itself; the explicit move spares a copy
    // of the pixel buffer.
    return std::move(picture.canvas);
}

bool ScreenView::WritePng(Engine& engine, const DebugDrawing& drawing, const std::string& path, std::string& error,
                          const ScreenViewOptions& options) {
    // Renders a fresh picture on each call; the result and the error text come from the canvas's
    // own writer.
    return Render(engine, drawing, options).WritePng(path, error);
}

}  // namespace eng
