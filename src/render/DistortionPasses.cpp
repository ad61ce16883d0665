/*
 * Runs four screen effects on the CPU, one texel at a time. Each pass reads its parameters from
 * the material, then gives ForEachTexel a function that turns a destination coordinate into a
 * colour, mostly by sampling the source at a shifted place. Because a lookup may land on any row,
 * the source has to be a different image from the destination. Offsets are computed in units of
 * the width and turned back into screen fractions just before sampling.
 */
#include "src/render/DistortionPasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture.h"

namespace thimbra {
namespace {

using eng::pixel_ops::SampleBilinear;
using eng::pixel_ops::Store;
using eng::pixel_ops::Texel;

constexpr int kTexel = eng::RenderTexture::kBytesPerTexel;

int Id(const char* name) { return eng::Shader::PropertyToId(name); }

// Calls texel(u, v) for every texel centre of the destination and stores what it gives, in bands of rows
// (texel reads only the source and the material's textures).
template <class F>
void ForEachTexel(eng::RenderTexture& destination, F texel) {
    const float width = float(destination.Width());
    const float height = float(destination.Height());
    // Each band writes only its own rows, but all bands share the one texel function, so that
    // function must not change anything it captures.
    eng::pixel_ops::ForEachRowBand(destination.Height(), std::size_t(destination.Width()), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // The half moves the coordinate to the texel's centre: in an image 4 texels wide, x =
            // 0 to 3 gives 0.125, 0.375, 0.625 and 0.875. An unshifted lookup into a source of the
            // same size then hits a texel exactly and does not blur.
            const float v = (float(y) + 0.5f) / height;
            std::uint8_t* out = destination.Row(y);
            for (int x = 0; x < destination.Width(); ++x) Store(out + x * kTexel, texel((float(x) + 0.5f) / width, v));
        }
    });
}

// Height over width: scales a difference of v into units of the width.
float AspectOf(const eng::RenderTexture& image) { return float(image.Height()) / float(image.Width()); }

// Overwrites the rows outside the two limits with opaque black. In an image 10 rows high a
// bottomRate of 0.2 blackens rows 0 and 1 (centres 0.05 and 0.15). Rates of 0 blacken nothing,
// since row centres lie strictly between 0 and 1.
void BlackenRows(eng::RenderTexture& image, float bottomRate, float topRate) {
    const float height = float(image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        const float v = (float(y) + 0.5f) / height;
        if (v <= 1 - topRate && v >= bottomRate) continue;
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[x * kTexel] = row[x * kTexel + 1] = row[x * kTexel + 2] = 0;
            row[x * kTexel + 3] = 255;
        }
    }
}

// Eases from 0 to 1 between the edges: for edges 0.2 and 0.4, x = 0.25 gives t = 0.25 and a result
// of about 0.156.
float Smoothstep(float edge0, float edge1, float x) {
    // Equal or reversed edges, or a NaN edge, become a hard step here, which keeps the division
    // below from dividing by zero.
    if (!(edge1 > edge0)) return x >= edge0 ? 1.0f : 0.0f;
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void PassThroughDistort(const eng::PassContext& context) {
    static const int noiseId = Id("_NoiseTex"), factorId = Id("_DistortFactor"), centreId = Id("_DistortCenter"),
                     strengthId = Id("_DistortStrength"), topId = Id("_MaskTopRate"), bottomId = Id("_MaskBottomRate");
    const eng::Material& material = context.material;
    const std::shared_ptr<eng::Texture> noise = material.GetTexture(noiseId);
    const bool hasNoise = noise && !noise->IsEmpty();
    const float factor = material.GetFloat(factorId);
    const eng::Vector4 centre = material.GetVector(centreId);
    const float strength = material.GetFloat(strengthId);
    // With no strength every offset is zero, so a plain copy gives the picture without any
    // lookups. The black rows are still applied afterwards.
    if (strength == 0) {
        eng::pixel_ops::Copy(context.source, context.destination);
    } else {
        ForEachTexel(context.destination, [&](float u, float v) {
            const float du = u - centre.x, dv = v - centre.y;
            // The noise coordinate is scaled about the centre, so a factor of 0 makes all texels
            // read the same noise value, the one at the centre.
            const float n = hasNoise ? noise->Sample(centre.x + du * factor, centre.y + dv * factor).r : 1.0f;
            // A negative strength magnifies and a positive one shrinks: with the centre at 0.5,
            // noise 1 and strength -0.5, the texel at u = 0.7 reads the source at 0.6.
            return SampleBilinear(context.source, u + du * strength * n, v + dv * strength * n);
        });
    }
    // The mask has to come last, because both branches above write the whole destination.
    BlackenRows(context.destination, material.GetFloat(bottomId), material.GetFloat(topId));
}

void RotationDistort(const eng::PassContext& context) {
    static const int noiseId = Id("_NoiseTex"), factorId = Id("_DistortFactor"), centreId = Id("_DistortCenter"),
                     strengthId = Id("_DistortStrength");
    const eng::Material& material = context.material;
    const std::shared_ptr<eng::Texture> noise = material.GetTexture(noiseId);
    const bool hasNoise = noise && !noise->IsEmpty();
    const float turn = material.GetFloat(factorId);
    const eng::Vector4 centre = material.GetVector(centreId);
    const float strength = material.GetFloat(strengthId);
    const float aspect = AspectOf(context.destination);
    constexpr float kReach = 0.5f;
    ForEachTexel(context.destination, [&](float u, float v) {
        // The vertical difference is brought to width units before turning; otherwise the rotation
        // would shear the picture on a screen that is not square. The return line divides by the
        // aspect to undo it.
        const float dx = u - centre.x, dy = (v - centre.y) * aspect;
        // Without the lower limit the square below would make the angle grow again beyond the
        // reach. At distance 0.25 the falloff is 0.5, so a turn of 2 radians becomes 0.5 there.
        const float falloff = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) / kReach);
        const float angle = turn * falloff * falloff;
        const float n = hasNoise ? noise->Sample(u, v).r : 0.5f;
        // The push has no falloff and acts on the whole image: noise 0.5 leaves distances alone,
        // noise 1 with strength 0.2 stretches them by 1.1.
        const float push = 1 + (n - 0.5f) * strength;
        const float c = std::cos(angle), s = std::sin(angle);
        const float rx = (dx * c - dy * s) * push, ry = (dx * s + dy * c) * push;
        return SampleBilinear(context.source, centre.x + rx, centre.y + ry / aspect);
    });
}

void WaterWave(const eng::PassContext& context) {
    static const int distanceId = Id("_distanceFactor"), timeFactorId = Id("_timeFactor"), totalId = Id("_totalFactor"),
                     widthId = Id("_waveWidth"), reachedId = Id("_curWaveDis"), startId = Id("_startPos"),
                     timeId = Id("_Time");
    const eng::Material& material = context.material;
    const float waveWidth = material.GetFloat(widthId);
    // The width is a divisor below, so zero, negative and NaN widths leave here with a plain copy.
    if (!(waveWidth > 0)) {
        eng::pixel_ops::Copy(context.source, context.destination);
        return;
    }
    const float distanceFactor = material.GetFloat(distanceId);
    const float timeFactor = material.GetFloat(timeFactorId);
    const float total = material.GetFloat(totalId);
    const float reached = material.GetFloat(reachedId);
    const eng::Vector4 start = material.GetVector(startId);
    const float time = context.globals.GetVector(timeId).y;
    const float aspect = AspectOf(context.destination);
    ForEachTexel(context.destination, [&](float u, float v) -> Texel {
        const float dx = start.x - u, dy = (start.y - v) * aspect;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The ring is strongest where the distance equals the reached one and fades linearly to
        // both sides: with width 0.3 and reached 0.5, distance 0.5 gives 1, 0.35 gives 0.5, and
        // 0.8 gives 0.
        const float ring = std::clamp(waveWidth - std::fabs(reached - distance), 0.0f, 1.0f) / waveWidth;
        // At the start point itself there is no direction to move along, and dividing by the
        // distance would give NaN.
        if (ring == 0 || distance == 0) return SampleBilinear(context.source, u, v);
        // A total factor of 1 moves a lookup by at most 0.01 of the image's width.
        const float wave = std::sin(distance * distanceFactor + time * timeFactor) * total * 0.01f * ring;
        return SampleBilinear(context.source, u + dx / distance * wave, v + dy / distance * wave / aspect);
    });
}

void HollowMask(const eng::PassContext& context) {
    static const int centreId = Id("_CenterPos"), radiusId = Id("_Radius"), widthId = Id("_BlendWidth"),
                     colorId = Id("_Color");
    const eng::Material& material = context.material;
    const eng::Vector4 centre = material.GetVector(centreId);
    const float radius = material.GetFloat(radiusId);
    const float blend = material.GetFloat(widthId);
    const eng::Color cover = material.HasProperty(colorId) ? material.GetColor(colorId) : eng::Color::Black();
    // Texel components run from 0 to 255, so the cover colour is scaled up before it is mixed with
    // the samples.
    const Texel coverTexel = {cover.r * 255, cover.g * 255, cover.b * 255, cover.a * 255};
    const float aspect = AspectOf(context.destination);
    ForEachTexel(context.destination, [&](float u, float v) {
        const float dx = u - centre.x, dy = (v - centre.y) * aspect;
        // With radius 0.2 and blend width 0.1, a texel at distance 0.25 is halfway through the
        // edge and gets weight 0.5.
        const float weight = Smoothstep(radius, radius + blend, std::sqrt(dx * dx + dy * dy));
        const Texel seen = SampleBilinear(context.source, u, v);
        // Alpha is blended like the other components and does not act as opacity: at weight 1 the
        // cover replaces the source even if its alpha is low.
        return Texel{seen.r + (coverTexel.r - seen.r) * weight, seen.g + (coverTexel.g - seen.g) * weight,
                     seen.b + (coverTexel.b - seen.b) * weight, seen.a + (coverTexel.a - seen.a) * weight};
    });
}

}  // namespace thimbra
