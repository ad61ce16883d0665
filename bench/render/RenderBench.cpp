// The full-screen passes over a phone-sized image: the colour grading's two passes (a 16 x 16 x 16 table from
// a strip) over noise (every texel different, the worst case) and over a camera's picture, and the background
// blur (half resolution, one iteration), against a plain memcpy of the image.
//
//   bench_render [benchmark flags] [WIDTHxHEIGHT ...]      (default 1080x2340)
//
// Each pass runs on the main thread alone (workers 0) and with the render workers (workers > 0), and reports
// x_memcpy: its time per frame over the memcpy's, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "src/render/BgBlurEffect.h"
#include "src/render/EffectShaders.h"
#include "src/render/MLPEColorGrading3DLUT.h"
#include "src/render/RenderEffectComponents.h"

namespace {

using Clock = std::chrono::steady_clock;

// A varied image: every byte value in every channel, not a flat colour a cache would favour.
void Paint(eng::RenderTexture& image) {
    auto bytes = image.Bytes();
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = std::uint8_t(state >> 24);
    }
}

// What a camera draws: a background and the boxes of a room of renderers in several colours, in runs of
// equal texels as pictures have them.
void PaintScene(eng::RenderTexture& image) {
    auto camera = std::make_shared<eng::RenderTexture>(image.Width(), image.Height());
    eng::Camera& eye = eng::SceneObject::Create("eye").AddComponent<eng::Camera>();
    eye.SetTargetTexture(camera);
    eng::ShaderDescription lit;
    lit.properties = {{"_Color", {eng::MaterialValue::Kind::Vector, 0, {1, 1, 1, 1}, nullptr}}};
    const eng::Shader& shader = eng::Shader::Register("Bench/Lit", lit);
    for (int i = 0; i < 24; ++i) {
        auto& box = eng::SceneObject::Create("box").AddComponent<eng::MeshRenderer>();
        box.GetTransform().SetPosition({float(i % 6) - 2.5f, float(i / 6) * 1.5f - 2.5f, 8 + float(i % 3)});
        auto material = std::make_shared<eng::Material>(shader);
        material->SetColor("_Color", {0.2f + 0.03f * float(i), 0.9f - 0.02f * float(i), 0.5f, 1});
        box.SetSharedMaterial(material);
    }
    eye.Render();
    std::memcpy(image.Bytes().data(), camera->Bytes().data(), image.Bytes().size());
}

// A warm strip: the identity with red lifted and blue lowered.
std::shared_ptr<eng::Texture> WarmStrip() {
    constexpr int n = 16;
    auto strip = std::make_shared<eng::Texture>("warm", n * n, n);
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                const float last = float(n - 1);
                strip->SetPixel(b * n + r, n - 1 - g, {std::min(1.0f, r / last * 1.1f), g / last, b / last * 0.9f, 1});
            }
        }
    }
    return strip;
}

double MemcpySeconds(const eng::RenderTexture& source, eng::RenderTexture& destination) {
    constexpr int kRounds = 20;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(destination.Bytes().data(), source.Bytes().data(), source.Bytes().size());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

void Report(benchmark::State& state, double seconds, double memcpySeconds, std::uint64_t allocationsBefore,
            const eng::RenderTexture& image) {
    const double frames = double(state.iterations());
    state.counters["ms_per_frame"] = seconds / frames * 1e3;
    state.counters["x_memcpy"] = seconds / frames / memcpySeconds;
    state.counters["allocs_per_frame"] = double(thimbra::tools::HeapAllocationCount() - allocationsBefore) / frames;
    state.counters["peak_MiB"] = double(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.Bytes().size()));
    eng::pixel_ops::SetRenderWorkerLimit(eng::pixel_ops::RenderWorkerCount());
}

void BM_Memcpy(benchmark::State& state) {
    eng::RenderTexture source(int(state.range(0)), int(state.range(1))), destination(source.Width(), source.Height());
    Paint(source);
    for (auto _ : state) {
        std::memcpy(destination.Bytes().data(), source.Bytes().data(), source.Bytes().size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.Bytes().size()));
}

// One grade of the image, as the effect's render does it, in gamma (pass 0) or linear space (pass 1), of
// noise or of a camera's picture.
void BM_Grade(benchmark::State& state, int pass, bool scene) {
    eng::Engine engine;
    thimbra::RegisterRenderEffects();
    auto& grading = eng::SceneObject::Create("camera").AddComponent<eng::Camera>().Owner().AddComponent<thimbra::MLPEColorGrading3DLUT>();
    grading.Convert(WarmStrip());
    grading.lutAmount = 0.8f;
    grading.UpdateShaderValues();
    eng::RenderTexture source(int(state.range(0)), int(state.range(1))), destination(source.Width(), source.Height());
    if (scene) {
        PaintScene(source);
    } else {
        Paint(source);
    }
    const double memcpySeconds = MemcpySeconds(source, destination);
    eng::pixel_ops::SetRenderWorkerLimit(int(state.range(2)));
    eng::Graphics::Blit(source, destination, *grading.mainMaterial, pass);
    const auto allocationsBefore = thimbra::tools::HeapAllocationCount();
    const auto start = Clock::now();
    for (auto _ : state) {
        eng::Graphics::Blit(source, destination, *grading.mainMaterial, pass);
        benchmark::ClobberMemory();
    }
    Report(state, std::chrono::duration<double>(Clock::now() - start).count(), memcpySeconds, allocationsBefore, source);
}

// The background blur's render at its defaults: down to half size, one vertical and one horizontal pass,
// back up to the full image.
void BM_BackgroundBlur(benchmark::State& state) {
    eng::Engine engine;
    thimbra::RegisterRenderEffects();
    eng::Camera& camera = eng::SceneObject::Create("camera").AddComponent<eng::Camera>();
    thimbra::BgBlurEffect::ApplyEffect(std::make_shared<eng::Material>(*eng::Shader::Find(thimbra::EffectShaders::kBgBlur)), &camera);
    thimbra::BgBlurEffect& blur = *thimbra::BgBlurEffect::Instance();
    eng::RenderTexture source(int(state.range(0)), int(state.range(1))), destination(source.Width(), source.Height());
    Paint(source);
    const double memcpySeconds = MemcpySeconds(source, destination);
    eng::pixel_ops::SetRenderWorkerLimit(int(state.range(2)));
    blur.OnRenderImage(source, destination);
    const auto allocationsBefore = thimbra::tools::HeapAllocationCount();
    const auto start = Clock::now();
    for (auto _ : state) {
        blur.OnRenderImage(source, destination);
        benchmark::ClobberMemory();
    }
    Report(state, std::chrono::duration<double>(Clock::now() - start).count(), memcpySeconds, allocationsBefore, source);
    thimbra::BgBlurEffect::StopBgBlurEffect();
}

std::pair<long, long> ParseSize(const char* text) {
    long width = 0, height = 0;
    if (std::sscanf(text, "%ldx%ld", &width, &height) != 2 || width < 1 || height < 1) {
        std::fprintf(stderr, "bench_render: expected a size WIDTHxHEIGHT, got '%s'\n", text);
        std::exit(2);
    }
    return {width, height};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<long, long>> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(ParseSize(argv[i]));
    if (sizes.empty()) sizes.push_back({1080, 2340});
    auto* memcpyBench = benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy);
    auto* gamma = benchmark::RegisterBenchmark("BM_GradeGamma", [](benchmark::State& s) { BM_Grade(s, 0, false); });
    auto* linear = benchmark::RegisterBenchmark("BM_GradeLinear", [](benchmark::State& s) { BM_Grade(s, 1, false); });
    auto* picture = benchmark::RegisterBenchmark("BM_GradeGammaCameraPicture", [](benchmark::State& s) { BM_Grade(s, 0, true); });
    auto* blur = benchmark::RegisterBenchmark("BM_BackgroundBlur", BM_BackgroundBlur);
    const long workers = eng::pixel_ops::RenderWorkerCount();
    for (const auto& [width, height] : sizes) memcpyBench->Args({width, height});
    for (auto* bench : {gamma, linear, picture, blur}) {
        for (const auto& [width, height] : sizes) {
            bench->Args({width, height, 0});
            if (workers > 0) bench->Args({width, height, workers});
        }
        bench->ArgNames({"width", "height", "workers"});
    }
    for (auto* bench : {memcpyBench, gamma, linear, picture, blur}) bench->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
