/*
 * Paints boxes back to front, so that near faces overwrite far ones without a depth buffer. Draw
 * gathers the faces of all accepted renderers into one list, sorts it by distance from the eye and
 * fills the faces in that order. AddBoxFaces settles visibility and light in world space and
 * projects the corners, after which FillFace works purely in texels of the target.
 */
#include "engine/render/SceneRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace eng {
namespace {

constexpr int kTexel = RenderTexture::kBytesPerTexel;

struct Face {
    std::array<Vector2, 4> corners;  // texels of the target
    float distance;
    std::array<std::uint8_t, kTexel> color;
};

// Towards the light: from above, a little from the left and the front.
const Vector3 kTowardLight = Vector3{-0.3f, 1.0f, -0.5f}.Normalized();

// A replacement shader supplies its declared default, and the renderer's own material is then not
// consulted. Otherwise the shared material is read, because asking for the renderer's own would
// create a copy just to look at a colour.
Color ColorOf(const Renderer& renderer, const Shader* replacement) {
    static const int colorId = Shader::PropertyToId("_Color");
    if (replacement) {
        for (const auto& property : replacement->Properties()) {
            if (property.name == "_Color") return {property.defaultValue.vector.x, property.defaultValue.vector.y,
                                                   property.defaultValue.vector.z, property.defaultValue.vector.w};
        }
        return Color::White();
    }
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    return material && material->HasProperty(colorId) ? material->GetColor(colorId) : Color::White();
}

bool Drawn(const Renderer& renderer, const Camera& camera, const Shader* replacement, const std::string& tag) {
    if (!renderer.IsActiveAndEnabled() || !camera.DrawsLayer(renderer.Owner().Layer())) return false;
    // Other kinds of renderer, such as strokes, are left out even when active and on a drawn
    // layer.
    if (!dynamic_cast<const MeshRenderer*>(&renderer) && !dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
        return false;
    }
    if (!replacement || tag.empty()) return true;
    const std::shared_ptr<Material> material = renderer.SharedMaterial();
    // A missing tag reads as "", so without the last test two shaders that both lack the tag would
    // count as a match.
    return material && material->GetShader().Tag(tag) == replacement->Tag(tag) && !replacement->Tag(tag).empty();
}

// The six faces of a box: outward normal and corners in order around the face.
void AddBoxFaces(const Bounds& box, Color color, const Camera& camera, const DrawRegion& region,
                 std::vector<Face>& faces) {
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    // Corners 0 to 3 go round the low z side and 4 to 7 repeat them at high z; the indices in
    // kSides rely on this numbering.
    const std::array<Vector3, 8> corner = {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}};
    struct Side {
        Vector3 normal;
        std::array<int, 4> corners;
    };
    static constexpr std::array<Side, 6> kSides = {{{{-1, 0, 0}, {0, 3, 7, 4}},
                                                    {{1, 0, 0}, {1, 5, 6, 2}},
                                                    {{0, -1, 0}, {0, 4, 5, 1}},
                                                    {{0, 1, 0}, {3, 2, 6, 7}},
                                                    {{0, 0, -1}, {0, 1, 2, 3}},
                                                    {{0, 0, 1}, {4, 7, 6, 5}}}};
    const Transform& eye = camera.GetTransform();
    for (const Side& side : kSides) {
        Vector3 centre;
        for (int index : side.corners) centre = centre + corner[std::size_t(index)] * 0.25f;
        // Orthographic rays all run along the camera's forward direction; in perspective the ray
        // to the face's centre decides. With the eye at z = -5 and a face centred straight ahead
        // at z = 0, the view is (0, 0, 5): the normal (0, 0, -1) gives -5 and the face is kept.
        const Vector3 view = camera.Orthographic() ? eye.Forward() : centre - eye.Position();
        if (Dot(side.normal, view) >= 0) continue;  // faces away
        Face face;
        bool inFront = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector3 point = camera.WorldToViewportPoint(corner[std::size_t(side.corners[i])]);
            // One corner nearer than the near plane drops the whole face, as quads are not cut at
            // the plane and a point behind the eye has no usable projection.
            inFront = inFront && point.z >= camera.NearClipPlane();
            // Viewport 0..1 spans the region: x = 0.5 in a region starting at 100 and 200 wide
            // lands on texel coordinate 200.
            face.corners[i] = {float(region.x) + point.x * float(region.width), float(region.y) + point.y * float(region.height)};
        }
        if (!inFront) continue;
        // Faces turned from the light keep 0.45 and one facing it squarely reaches 1. The top of a
        // box gets about 0.93, since the light direction's y is about 0.86.
        const float light = 0.45f + 0.55f * std::max(0.0f, Dot(side.normal, kTowardLight));
        face.color = {RenderTexture::ToByte(color.r * light), RenderTexture::ToByte(color.g * light),
                      RenderTexture::ToByte(color.b * light), 255};
        face.distance = (centre - eye.Position()).Length();
        faces.push_back(face);
    }
}

// Texels whose centres lie inside the convex quad, clipped to the region.
void FillFace(const Face& face, RenderTexture& target, const DrawRegion& region) {
    float lowest = face.corners[0].y, highest = face.corners[0].y;
    for (const Vector2& c : face.corners) {
        lowest = std::min(lowest, c.y);
        highest = std::max(highest, c.y);
    }
    // Clamped as floats first: a face near the eye plane projects far beyond any integer.
    const float bottom = float(region.y), top = float(region.y + region.height);
    // A row counts when its centre, row + 0.5, lies within the face: a lowest point of 10.2 starts
    // at row 10, one of 10.6 at row 11. The lower bound of bottom - 1 for the last row makes the
    // loop empty for a face wholly below the region.
    const int firstRow = int(std::ceil(std::clamp(lowest - 0.5f, bottom, top)));
    const int lastRow = std::min(region.y + region.height - 1, int(std::floor(std::clamp(highest - 0.5f, bottom - 1, top))));
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = float(row) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 a = face.corners[i];
            const Vector2 b = face.corners[(i + 1) % 4];
            // Skips edges that do not cross this row's centre line. Level edges are among them, so
            // the division below never meets a zero height, and a corner exactly on the line is
            // not counted for both edges when the outline passes through it.
            if ((a.y <= y) == (b.y <= y)) continue;
            const float x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // With no crossing, left is still 1e30 and right -1e30, and the row is skipped.
        if (!(left <= right)) continue;
        const float leftEdge = float(region.x), rightEdge = float(region.x + region.width);
        const int first = int(std::ceil(std::clamp(left - 0.5f, leftEdge, rightEdge)));
        // The right edge is exclusive, so faces that share an edge do not both fill the texels on
        // it. From 2.5 to 5.5 the columns are 2 to 4, and a neighbour starting at 5.5 begins at
        // column 5.
        const int last = int(std::ceil(std::clamp(right - 0.5f, leftEdge, rightEdge))) - 1;
        std::uint8_t* out = target.Row(row);
        for (int column = first; column <= last; ++column) {
            std::copy(face.color.begin(), face.color.end(), out + column * kTexel);
        }
    }
}

}  // namespace

// The region must lie inside the target, because filling clips to the region alone.
void SceneRasterizer::Draw(const Camera& camera, RenderTexture& target, const DrawRegion& region,
                           const Shader* replacement, const std::string& tag) {
    std::vector<Face> faces;
    for (const Renderer* renderer : Engine::Get().FindComponents<Renderer>()) {
        if (!Drawn(*renderer, camera, replacement, tag)) continue;
        AddBoxFaces(renderer->WorldBounds(), ColorOf(*renderer, replacement), camera, region, faces);
    }
    // A stable sort keeps faces at equal distance in the order they were gathered, so ties do not
    // depend on the sorting algorithm.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.distance > b.distance; });
    for (const Face& face : faces) FillFace(face, target, region);
}

}  // namespace eng
