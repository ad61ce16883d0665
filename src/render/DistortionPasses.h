#pragma once

namespace eng {
struct PassContext;
}

namespace thimbra {

// The transitions' shaders as CPU passes. Coordinates are screen fractions (0..1, from the bottom-left);
// distances are measured in units of the image's width (the height scaled by height / width), so that
// circles stay round on any screen. Lookups into the source are bilinear with clamp addressing.

// "Thimbra/PassThrough": the sweep into a new room. Each texel at uv reads the source at
//   uv + (uv - centre) * "_DistortStrength" * noise,
// where noise is the red of "_NoiseTex" at centre + (uv - centre) * "_DistortFactor" (1 without a noise
// texture) and centre is "_DistortCenter".xy; texels above 1 - "_MaskTopRate" or below "_MaskBottomRate"
// are black. With a strength of 0 and no mask the image passes unchanged.
void PassThroughDistort(const eng::PassContext& context);

// "Thimbra/RotationDistort": a swirl about "_DistortCenter". A texel at distance d from the centre reads the
// source turned by "_DistortFactor" x (1 - d / 0.5)^2 radians about it (nothing beyond 0.5), pushed out by
// (noise - 0.5) x "_DistortStrength" of its distance (noise: the red of "_NoiseTex" at uv, 0.5 without one).
void RotationDistort(const eng::PassContext& context);

// "Thimbra/WaterWave": a ring of ripples from "_startPos".xy. At distance d (width units) from it a texel reads
// the source moved along the direction from the centre by
//   sin(d x "_distanceFactor" + t x "_timeFactor") x "_totalFactor" x 0.01
//   x clamp("_waveWidth" - |"_curWaveDis" - d|, 0, 1) / "_waveWidth"
// (t: the game time of the global "_Time".y); texels off the ring, and every texel for a width of 0, pass
// unchanged.
void WaterWave(const eng::PassContext& context);

// "Thimbra/HollowMask": the iris of an interface image, drawn over the source. A texel at distance d from
// "_CenterPos".xy takes the colour "_Color" (black by default) with the weight
// smoothstep("_Radius", "_Radius" + "_BlendWidth", d) (a hard edge for a width of 0): the hole inside the
// radius shows the source, the rest is covered.
void HollowMask(const eng::PassContext& context);

}  // namespace thimbra
