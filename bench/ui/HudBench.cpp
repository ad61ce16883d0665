#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UIComponents.h"
#include "src/ui/UIPawnScript.h"
#include "src/ui/UITool.h"

namespace thimbra {
namespace {

using eng::Vector3;

constexpr float kDt = 1.0f / 60;

eng::Template LoadTemplate(const std::string& name) {
    const std::string path = std::string(THIMBRA_DEMO_ASSETS) + "/ui/prefabs/battle/" + name + ".prefab";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<eng::Template> parsed = eng::Template::Parse(text.str(), path, error);
    if (!parsed) throw std::runtime_error(error);
    return *parsed;
}

// `count` pawns walking circles in a 40 × 40 field under a tilted perspective battle camera on a 750 × 1334
// screen, each with the demo HP overlay following it in the demo UI root's HUD layer.
class HudField {
public:
    explicit HudField(int count) {
        RegisterUiScripts();
        engine.GetScreen().SetResolution(750, 1334, true);
        eng::SceneObject& eye = eng::SceneObject::Create("Main Camera");
        eye.SetTag(eng::Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 30, -35});
        eye.GetTransform().SetEulerAngles({45, 0, 0});
        eye.AddComponent<eng::Camera>().SetFieldOfView(60);
        eng::SceneObject* root = LoadTemplate("ui_root").Instantiate();
        hud = root->GetTransform().Find("Canvas/HudLayer")->Owner().GetComponent<eng::RectTransform>();
        UITool::Init();
        const eng::Template overlay = LoadTemplate("ui_pawn_hud");
        for (int i = 0; i < count; ++i) {
            eng::SceneObject& pawn = eng::SceneObject::Create("pawn");
            pawns.push_back(&pawn);
            UIPawnScript* bar = overlay.Instantiate(&hud->GetTransform())->GetComponent<UIPawnScript>();
            bar->Init(hud, &pawn, true, false);
            bar->SetMonsterHPValue(100, 100);
            bars.push_back(bar);
        }
        for (int i = 0; i < 120; ++i) Frame();  // the first fills settle, pools warm up
    }

    // The pawns walk on, then the engine steps (the overlays follow in their late step).
    void Frame() {
        time_ += kDt;
        for (std::size_t i = 0; i < pawns.size(); ++i) {
            const float phase = float(i) * 0.37f + time_ * 0.8f;
            const float ring = 4 + float(i % 16);
            pawns[i]->GetTransform().SetPosition({ring * std::cos(phase), 0, ring * std::sin(phase)});
        }
        engine.StepFrame(kDt);
    }

    eng::Engine engine;
    eng::RectTransform* hud = nullptr;
    std::vector<eng::SceneObject*> pawns;
    std::vector<UIPawnScript*> bars;

private:
    float time_ = 0;
};

void Report(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(thimbra::tools::HeapAllocationCount() - allocationsBefore) / double(state.iterations()));
    state.counters["peak_MiB"] = double(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}

// A whole frame of `count` overlays following their pawns.
void BM_OverlaysFollowPawns(benchmark::State& state) {
    HudField field(int(state.range(0)));
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) field.Frame();
    Report(state, before);
}
BENCHMARK(BM_OverlaysFollowPawns)->Arg(200)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same with hits: every frame a tenth of the bars take damage (a cut and a trail tween), and every bar
// that reaches 0 is healed back to full (the slow rise of both fills).
void BM_OverlaysFollowPawnsWithHits(benchmark::State& state) {
    HudField field(int(state.range(0)));
    std::vector<int> hp(field.bars.size(), 100);
    std::size_t next = 0;
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        for (std::size_t k = 0; k < field.bars.size() / 10; ++k, next = (next + 1) % field.bars.size()) {
            hp[next] = hp[next] <= 0 ? 100 : hp[next] - 7;
            field.bars[next]->SetMonsterHPValue(hp[next], 100);
        }
        field.Frame();
    }
    Report(state, before);
}
BENCHMARK(BM_OverlaysFollowPawnsWithHits)->Arg(200)->Unit(benchmark::kMicrosecond);

// The conversion alone, the part of the follow step that projects: world through the main camera onto the
// HUD layer through the UI camera, for each pawn.
void BM_WorldToOverlayConversions(benchmark::State& state) {
    HudField field(int(state.range(0)));
    const auto before = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        for (eng::SceneObject* pawn : field.pawns) {
            eng::Vector2 local;
            benchmark::DoNotOptimize(UITool::CheckWorldPositionToLocalRect(field.hud, pawn->GetTransform().Position(), local));
            benchmark::DoNotOptimize(local);
        }
    }
    Report(state, before);
}
BENCHMARK(BM_WorldToOverlayConversions)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace thimbra

BENCHMARK_MAIN();
