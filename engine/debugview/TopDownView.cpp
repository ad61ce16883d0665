/*
 * Paints a map of the loaded scenes as seen from above. Render turns colliders into footprints on
 * the ground plane, measures the area that they and the caller's drawing cover, picks a scale from
 * it and draws everything through one Projection. Until that projection a Vector2 holds world x
 * and world z, so its y is a z and not a height. Nothing is kept between calls, so each picture
 * gathers the scenes afresh.
 */
#include "engine/debugview/TopDownView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace eng {
namespace {

// A collider as it looks from above: a polygon (boxes), a circle (spheres, capsules) or outlines (meshes).
struct Footprint {
    // Box corners in order round the outline; empty for the other shapes.
    std::vector<Vector2> polygon;
    Vector2 centre;
    // Stays 0 for boxes and meshes, which tells the later steps that there is no circle to measure
    // or draw.
    float radius = 0;
    std::vector<std::pair<Vector2, Vector2>> edges;
    int layer = 0;
    bool trigger = false;
};

Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }

// A circle can't show uneven scaling, so the larger horizontal scale wins: (2, 5, -3) gives 3,
// with the sign dropped and the height ignored.
float LargestHorizontalScale(const Transform& transform) {
    const Vector3 scale = transform.LossyScale();
    return std::max(std::fabs(scale.x), std::fabs(scale.z));
}

// Returns false for a collider type it has no shape for, which leaves that collider out of the
// picture. Corners and edges are appended, so out must come in fresh.
bool FootprintOf(const Collider& collider, Footprint& out) {
    const Transform& transform = collider.GetTransform();
    out.layer = collider.Layer();
    out.trigger = collider.IsTrigger();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vector3 half = box->Size() * 0.5f;
        // The signs walk round the box so that neighbours in the list share a side; another order
        // would make the outline cross itself. With a local size of (4, 1, 2) the first corner is
        // the centre plus (-2, 0, -1), at half the box's height.
        for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
            out.polygon.push_back(
                Ground(transform.TransformPoint(box->Center() + Vector3{half.x * corner.x, 0, half.z * corner.y})));
        }
        return true;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        out.centre = Ground(transform.TransformPoint(sphere->Center()));
        out.radius = sphere->Radius() * LargestHorizontalScale(transform);
        return true;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        out.centre = Ground(transform.TransformPoint(capsule->Center()));
        // The capsule's length isn't read, so one lying on its side still shows as a single circle
        // about its centre.
        out.radius = capsule->Radius() * LargestHorizontalScale(transform);
        return true;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& vertices = mesh->Vertices();
        const auto& triangles = mesh->Triangles();
        const auto at = [&](int index) { return Ground(transform.TransformPoint(vertices[std::size_t(index)])); };
        // Comparing i + 2 with the size avoids an unsigned wrap on an empty list and skips an
        // incomplete last triangle: of 7 indices the first 6 are used.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            const int count = int(vertices.size());
            // A bad index drops its own triangle and no other. This has to come before at(), which
            // indexes the vertices unchecked.
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            out.edges.push_back({at(a), at(b)});
            out.edges.push_back({at(b), at(c)});
            out.edges.push_back({at(c), at(a)});
        }
        return true;
    }
    return false;
}

std::vector<Footprint> CollectFootprints(Engine& engine) {
    std::vector<Footprint> footprints;
    // Every loaded scene: a room opened beside the active scene is part of the field.
    for (const auto& scene : engine.Scenes()) {
        if (!scene->IsLoaded()) continue;
        for (SceneObject* root : scene->RootObjects()) {
            root->VisitSubtree(false, [&footprints](const SceneObject& object) {
                for (Collider* collider : object.GetComponents<Collider>()) {
                    Footprint footprint;
                    // The active test comes first, so a switched-off mesh costs no vertex
                    // transforms.
                    if (collider->IsActiveAndEnabled() && FootprintOf(*collider, footprint)) footprints.push_back(footprint);
                }
                return true;
            });
        }
    }
    return footprints;
}

// The world area shown, as ground coordinates (x, z).
struct Area {
    // The limits start inside out, so the first point added sets both of them and Empty can tell
    // that nothing has been added.
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

    void Add(Vector2 p, float radius = 0) {
        // One infinite or NaN coordinate would spoil the size and scale of the whole picture, so
        // such a point is left out of the area.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        min = {std::min(min.x, p.x - radius), std::min(min.y, p.y - radius)};
        max = {std::max(max.x, p.x + radius), std::max(max.y, p.y + radius)};
    }
    bool Empty() const { return min.x > max.x; }
};

Area AreaOf(const std::vector<Footprint>& footprints, const DebugDrawing& drawing) {
    Area area;
    for (const Footprint& footprint : footprints) {
        for (const Vector2& corner : footprint.polygon) area.Add(corner);
        if (footprint.radius > 0) area.Add(footprint.centre, footprint.radius);
        for (const auto& [a, b] : footprint.edges) {
            area.Add(a);
            area.Add(b);
        }
    }
    for (const auto& label : drawing.labels) area.Add(Ground(label.position), label.radius);
    for (const auto& path : drawing.paths) {
        for (const Vector3& point : path.points) area.Add(Ground(point));
    }
    for (const auto& segment : drawing.segments) {
        area.Add(Ground(segment.from));
        area.Add(Ground(segment.to));
    }
    for (const auto& mark : drawing.marks) area.Add(Ground(mark.position));
    // With nothing to show, a 20 by 20 unit square about the origin keeps the limits finite; with
    // the default margin and scale that makes a picture of 384 by 384 pixels.
    if (area.Empty()) area.Add({0, 0}, 10);
    return area;
}

// World ground coordinates to pixels: x to the right, z up the picture.
struct Projection {
    Vector2 min;
    float maxZ;
    float scale;
    // Pixel rows grow downwards, so z is measured from the top edge. With min.x -5, maxZ 12 and
    // scale 10, the ground point (0, 10) lands on pixel (50, 20).
    Vector2 operator()(Vector2 ground) const { return {(ground.x - min.x) * scale, (maxZ - ground.y) * scale}; }
    Vector2 operator()(const Vector3& world) const { return (*this)(Ground(world)); }
};

void DrawFootprint(DebugCanvas& canvas, const Footprint& footprint, const Projection& project) {
    const Color colour = TopDownView::LayerColor(footprint.layer);
    const Color fill{colour.r, colour.g, colour.b, 0.8f};
    if (!footprint.polygon.empty()) {
        std::vector<Vector2> corners;
        for (const Vector2& corner : footprint.polygon) corners.push_back(project(corner));
        if (!footprint.trigger) canvas.FillPolygon(corners, fill);
        canvas.DrawPolygon(corners, colour);
    }
    if (footprint.radius > 0) {
        const Vector2 centre = project(footprint.centre);
        // At least one pixel, so that a small collider doesn't vanish from a picture of a large
        // area.
        const float radius = std::max(1.0f, footprint.radius * project.scale);
        if (!footprint.trigger) canvas.FillCircle(centre, radius, fill);
        canvas.DrawCircle(centre, radius, colour);
    }
    for (const auto& [a, b] : footprint.edges) canvas.DrawLine(project(a), project(b), colour);
}

void DrawAdditions(DebugCanvas& canvas, const DebugDrawing& drawing, const Projection& project) {
    for (const auto& path : drawing.paths) {
        // Starting at 1 pairs each point with the one before it; a path of a single point gets no
        // line, just the dot below, which marks the newest end.
        for (std::size_t i = 1; i < path.points.size(); ++i) {
            canvas.DrawLine(project(path.points[i - 1]), project(path.points[i]), path.color);
        }
        if (!path.points.empty()) canvas.FillCircle(project(path.points.back()), 2, path.color);
    }
    for (const auto& segment : drawing.segments) canvas.DrawLine(project(segment.from), project(segment.to), segment.color);
    for (const auto& label : drawing.labels) {
        const Vector2 centre = project(label.position);
        canvas.DrawCircle(centre, std::max(2.0f, label.radius * project.scale), label.color);
        canvas.DrawText({centre.x + 3, centre.y - 5}, label.text, label.color);
    }
    for (const auto& mark : drawing.marks) canvas.DrawCross(project(mark.position), 3, mark.color);
}

}  // namespace

Color TopDownView::LayerColor(int layer) {
    // Hues spread by the golden angle, so neighbouring layers never look alike.
    const float hue = std::fmod(float(layer & 31) * 0.61803399f, 1.0f) * 6;
    // x is the strength of the second channel within the hue's sextant. Layer 1 has hue 3.71, so x
    // is 0.29 and the pure colour (0, 0.29, 1), which the last line softens to about (0.25, 0.44,
    // 0.9).
    const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    const std::array<Color, 6> sextants = {Color{1, x, 0, 1}, Color{x, 1, 0, 1}, Color{0, 1, x, 1},
                                           Color{0, x, 1, 1}, Color{x, 0, 1, 1}, Color{1, 0, x, 1}};
    const Color pure = sextants[std::size_t(std::min(5, int(hue)))];
    return {0.25f + 0.65f * pure.r, 0.25f + 0.65f * pure.g, 0.25f + 0.65f * pure.b, 1};
}

DebugCanvas TopDownView::Render(Engine& engine, const DebugDrawing& drawing, const TopDownViewOptions& options) {
    const std::vector<Footprint> footprints = CollectFootprints(engine);
    const Area area = AreaOf(footprints, drawing);
    const Vector2 min{area.min.x - options.margin, area.min.y - options.margin};
    const Vector2 max{area.max.x + options.margin, area.max.y + options.margin};
    const float widest = std::max(max.x - min.x, max.y - min.y);
    // The cap takes over once the longer side is too big: at 16 pixels per unit and 2048 pixels,
    // an area 200 units wide is drawn at 10.24. A lone point with no margin has width 0; the
    // division then gives infinity and pixelsPerUnit is used.
    const float scale = std::min(options.pixelsPerUnit, float(options.maxPixels) / widest);
    const Projection project{min, max.y, scale};
    DebugCanvas canvas(std::max(1, int(std::ceil((max.x - min.x) * scale))),
                       std::max(1, int(std::ceil((max.y - min.y) * scale))), Color{0.08f, 0.08f, 0.1f, 1});
    for (const Footprint& footprint : footprints) {
        if (!footprint.trigger) DrawFootprint(canvas, footprint, project);
    }
    // Triggers go in a second pass, so that the fill of a solid collider can't hide their
    // outlines.
    for (const Footprint& footprint : footprints) {
        if (footprint.trigger) DrawFootprint(canvas, footprint, project);
    }
    DrawAdditions(canvas, drawing, project);
    return canvas;
}

bool TopDownView::WritePng(Engine& engine, const DebugDrawing& drawing, const std::string& path, std::string& error,
                           const TopDownViewOptions& options) {
    return Render(engine, drawing, options).WritePng(path, error);
}

}  // namespace eng
