// The tween scheduler advancing 10,000 active float tweens per frame, against a hand-written loop doing
// the same eased interpolation (quadratic ease-out, start·(1 - e) + end·e) over a plain array.
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "bench/Ratio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/tween/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1e-6;     // frames short enough that no tween ends during a run
constexpr double kDuration = 1e6;

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / ("zv_bench_tween_" + std::to_string(getpid()));
}

void BM_TweenScheduler(benchmark::State& st) {
  engine::Settings::Set("engine.data_path", DataDir().string());
  {
    engine::Engine eng;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[i];
      tween::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, static_cast<float>(i + 1), kDuration);
    }
    eng.RunFrame(kFrame);  // the tweens' first frame: made outside a frame, they step from the next
    for (auto _ : st) {
      eng.RunFrame(kFrame);
      benchmark::DoNotOptimize(values.data());
    }
    if (tween::Tweens::ActiveCount() != kTweens) st.SkipWithError("tweens ended during the run");
  }
  std::filesystem::remove_all(DataDir());
}

struct Plain {
  double elapsed = 0;
  double duration = kDuration;
  float from = 0, to = 0;
};

void BM_HandLoop(benchmark::State& st) {
  std::vector<Plain> tweens(kTweens);
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) tweens[i].to = static_cast<float>(i + 1);
  for (auto _ : st) {
    for (int i = 0; i < kTweens; ++i) {
      Plain& t = tweens[i];
      t.elapsed += kFrame;
      float f = t.elapsed >= t.duration ? 1.0f : static_cast<float>(t.elapsed / t.duration);
      float e = f * (2 - f);
      values[i] = t.from * (1 - e) + t.to * e;
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TweenScheduler)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::AddRatio("BM_TweenScheduler", "BM_HandLoop");
  return bench::RunWithRatios(argc, argv);
}
