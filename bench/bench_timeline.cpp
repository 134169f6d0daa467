// Evaluating a timeline of 20 tracks of 50 back-to-back clips at a moving time, every clip's playable
// reading its local time, against a hand-written loop that finds each track's active clip in sorted
// arrays and reads the same local time.
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resource.h"
#include "platform/engine/Settings.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kTracks = 20;
constexpr int kClips = 50;
constexpr double kClipLength = 0.1;
constexpr double kLength = kClips * kClipLength;
// With clips of 0.1 a clip lasts five or six steps, and a pass over the whole length of 5 takes
// about 289.
constexpr double kStep = 0.0173;  // a frame's advance: clips are entered and left along the way

// Global sink for the times read by the clips; handing it to DoNotOptimize after the loop keeps
// the sum observable.
double g_sum = 0;

struct Reader final : timeline::PlayableBehaviour {
  void ProcessFrame(timeline::Playable p, const timeline::FrameData&, engine::Object*) override { g_sum += p.GetTime(); }
};

struct ReadingClip final : timeline::ClipAsset {
  ~ReadingClip() override;
  timeline::Playable CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject*) override {
    return graph.Create(std::make_shared<Reader>());
  }
};
ReadingClip::~ReadingClip() = default;

// Wraps with a single subtraction, which is enough because one step is far shorter than the
// timeline: 4.99 becomes 5.0073, then 0.0073.
double Next(double t) {
  t += kStep;
  return t >= kLength ? t - kLength : t;
}

void BM_TimelineEvaluate(benchmark::State& st) {
  testing_support::TempDir dir;
  engine::Settings::Set("engine.data_path", dir.str());
  {
    engine::Engine eng;
    auto* asset = engine::Resources::Create<timeline::TimelineAsset>("bench");
    for (int k = 0; k < kTracks; ++k) {
      auto& track = asset->CreateTrack<timeline::PlayableTrack>();
      for (int i = 0; i < kClips; ++i) track.CreateClip<ReadingClip>(i * kClipLength, kClipLength);
    }
    auto* director = engine::GameObject::Create("player")->AddComponent<timeline::PlayableDirector>();
    // The loop below supplies the time itself, setting it before each Evaluate so that the
    // evaluation sees the new position.
    director->timeUpdateMode = timeline::DirectorUpdateMode::Manual;
    director->SetPlayableAsset(asset);
    director->Play();
    double t = 0;
    for (auto _ : st) {
      t = Next(t);
      director->SetTime(t);
      director->Evaluate();
    }
    benchmark::DoNotOptimize(g_sum);
  }
}

// Parallel arrays with one entry per clip. starts must ascend for the binary search, which filling
// them in clip order ensures.
struct PlainTrack {
  std::vector<double> starts, ends;
};

void BM_HandLoop(benchmark::State& st) {
  std::vector<PlainTrack> tracks(kTracks);
  for (auto& track : tracks)
    for (int i = 0; i < kClips; ++i) {
      track.starts.push_back(i * kClipLength);
      track.ends.push_back((i + 1) * kClipLength);
    }
  double t = 0, sum = 0;
  for (auto _ : st) {
    t = Next(t);
    for (const auto& track : tracks) {
      // upper_bound finds the first start after t, so the clip before it is the candidate. For t =
      // 0.25 it returns index 3, i becomes 2, and the sum grows by 0.25 - 0.2 = 0.05.
      auto at = std::upper_bound(track.starts.begin(), track.starts.end(), t);
      // Without this test, a time before the first start would make the unsigned index wrap
      // around.
      if (at == track.starts.begin()) continue;
      const size_t i = static_cast<size_t>(at - track.starts.begin()) - 1;
      if (track.ends[i] > t) sum += t - track.starts[i];
    }
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TimelineEvaluate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::AddRatio("BM_TimelineEvaluate", "BM_HandLoop");
  return bench::RunWithRatios(argc, argv);
}
