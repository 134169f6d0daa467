// The engine's frame pass over 100,000 live script components whose per-frame calls are empty, against
// plain loops making the same empty virtual calls on the same components: one call each (what a hand-
// written update loop does) and the three per-frame calls each (Update, LateUpdate, OnGUI) that the frame
// pass makes. Fixed steps are off, so the frame pass makes exactly those calls. Prints the ratios.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kComponents = 100000;

struct Idle final : engine::ScriptComponent {
  // Out of line, so that the loops below make the call instead of dropping it.
  [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
  [[gnu::noinline]] void LateUpdate() override { benchmark::ClobberMemory(); }
  [[gnu::noinline]] void OnGUI() override { benchmark::ClobberMemory(); }
};

struct World {
  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  std::vector<engine::ScriptComponent*> components;

  World() {
    engine::Settings::Set("engine.data_path", (dir / "data").string());
    engine::Settings::Set("engine.package_path", (dir / "package").string());
    engine = std::make_unique<engine::Engine>();
    engine::Time::SetFixedDeltaTime(0);
    components.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i)
      components.push_back(engine::GameObject::Create("c")->AddComponent<Idle>());
    engine->RunFrame(0.016);  // the Start calls are behind us
  }
  ~World() { engine.reset(); }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_EngineFramePass(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) w.engine->RunFrame(0.016);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFramePass)->Unit(benchmark::kMillisecond);

void BM_PlainLoopOneCall(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state)
    for (engine::ScriptComponent* c : w.components) c->Update();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopOneCall)->Unit(benchmark::kMillisecond);

void BM_PlainLoopThreeCalls(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    for (engine::ScriptComponent* c : w.components) c->Update();
    for (engine::ScriptComponent* c : w.components) c->LateUpdate();
    for (engine::ScriptComponent* c : w.components) c->OnGUI();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopThreeCalls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::AddRatio("BM_EngineFramePass", "BM_PlainLoopOneCall");
  bench::AddRatio("BM_EngineFramePass", "BM_PlainLoopThreeCalls");
  return bench::RunWithRatios(argc, argv);
}
