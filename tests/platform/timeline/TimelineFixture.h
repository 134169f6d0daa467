// A running engine with a hand-driven clock, and recording tracks and clips whose behaviours write every
// handler call to a log: "<name>.<handler>", clips with their local time, mixers with their weights.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resource.h"
#include "platform/timeline/Kinds.h"
#include "platform/timeline/PlayableDirector.h"
#include "tests/support/EngineFixture.h"

namespace timeline_test {

using timeline::FrameData;
using timeline::Playable;
using timeline::PlayableBehaviour;

// Turns the handler calls of a timeline graph into text that tests can compare. RecordingTrack and
// RecordingClip create RecordingBehaviours that carry their names, and each handler passes an
// entry to CallLog::Note, which stores it and then runs the hook. TimelineFixture supplies the
// asset and the director that drive them. The log and the hook are static, so SetUp clears both to
// keep one test's entries out of the next.
struct CallLog {
  static inline std::vector<std::string> entries;
  // Runs in the named handler, once, after it logged (a script handler's stand-in).
  static inline std::function<void(const std::string& entry)> hook;

  static void Note(std::string entry) {
    entries.push_back(entry);
    // The hook runs for each entry while it is set, so it must pick its entry by text. It is given
    // Note's own copy, not the stored element, because handlers it sets off may log more and make
    // the vector reallocate.
    if (hook) hook(entry);
  }
  // The entries since the last call, space-separated.
  static std::string Take() {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : " ") + e;
    entries.clear();
    return out;
  }
};

// Two decimals hide rounding in the local times: 0.30000000000000004 is logged as "0.30".
inline std::string Fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Serves clips and mixers alike; the flag only changes what ProcessFrame writes.
class RecordingBehaviour : public PlayableBehaviour {
 public:
  RecordingBehaviour(std::string name, bool mixer) : name_(std::move(name)), mixer_(mixer) {}

  void OnPlayableCreate(Playable) override { CallLog::Note(name_ + ".create"); }
  void OnGraphStart(Playable) override { CallLog::Note(name_ + ".start"); }
  void OnGraphStop(Playable) override { CallLog::Note(name_ + ".stop"); }
  void OnBehaviourPlay(Playable, const FrameData&) override { CallLog::Note(name_ + ".play"); }
  void OnBehaviourPause(Playable, const FrameData&) override { CallLog::Note(name_ + ".pause"); }
  void PrepareFrame(Playable p, const FrameData&) override {
    CallLog::Note(name_ + ".prepare(" + Fixed2(p.GetTime()) + ")");
  }
  void ProcessFrame(Playable p, const FrameData&, engine::Object* bound) override {
    if (!mixer_) {
      CallLog::Note(name_ + ".process(" + Fixed2(p.GetTime()) + ")");
      return;
    }
    std::string w;
    // One digit for each input, in input order, telling only whether it has weight: weights 0.3
    // and 0 give "[10]".
    for (int i = 0; i < p.GetInputCount(); ++i) w += p.GetInputWeight(i) > 0 ? "1" : "0";
    CallLog::Note(name_ + ".process[" + w + "]" + (bound ? "@" + bound->GetName() : ""));
  }
  void OnPlayableDestroy(Playable) override { CallLog::Note(name_ + ".destroy"); }

 private:
  std::string name_;
  bool mixer_;
};

// A clip whose playable records under the clip asset's name.
class RecordingClip final : public timeline::ClipAsset {
 public:
  ~RecordingClip() override;
  Playable CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject*) override {
    return graph.Create(std::make_shared<RecordingBehaviour>(GetName(), false));
  }
  timeline::ExposedReference<engine::GameObject> target;
  float speed = 1;
};
inline RecordingClip::~RecordingClip() = default;

// A track whose mixer records under the track's name.
class RecordingTrack final : public timeline::TrackAsset {
 public:
  ~RecordingTrack() override;
  Playable CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject*, int inputCount) override {
    return graph.Create(std::make_shared<RecordingBehaviour>(GetName(), true), inputCount);
  }
  RecordingClip& Clip(const std::string& name, double start, double duration) {
    auto& c = CreateClip<RecordingClip>(start, duration, name);
    // The behaviour copies this name when the graph is built, so it has to be set before then.
    c.SetName(name);
    return c;
  }
};
inline RecordingTrack::~RecordingTrack() = default;

inline void DeclareRecordingKinds() {
  timeline::TrackKinds::Declare<RecordingTrack>("RecordingTrack");
  timeline::ClipKinds::Declare<RecordingClip>("RecordingClip", timeline::ClipFields<RecordingClip>()
                                                                   .Exposed<&RecordingClip::target>("target")
                                                                   .Add<&RecordingClip::speed>("speed"));
}

class TimelineFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    CallLog::entries.clear();
    CallLog::hook = nullptr;
    DeclareRecordingKinds();
    asset = engine::Resources::Create<timeline::TimelineAsset>("t");
    owner = engine::GameObject::Create("player");
    director = owner->AddComponent<timeline::PlayableDirector>();
  }
  void TearDown() override {
    // Hooks often capture a test's locals by reference, and those are gone by now. Ending the
    // engine may still run handlers of a live graph, so the hook must be cleared first.
    CallLog::hook = nullptr;
    EngineFixture::TearDown();
  }

  RecordingTrack& Track(const std::string& name, timeline::GroupTrack* group = nullptr) {
    return asset->CreateTrack<RecordingTrack>(name, group);
  }
  // Plays `asset` (log taken).
  void PlayIt() {
    director->SetPlayableAsset(asset);
    director->Play();
  }
  void Seek(double t) {
    // Evaluate runs the handlers at once, with no engine frame needed.
    director->SetTime(t);
    director->Evaluate();
  }

  engine::LogCapture log;
  timeline::TimelineAsset* asset = nullptr;
  engine::GameObject* owner = nullptr;
  timeline::PlayableDirector* director = nullptr;
};

}  // namespace timeline_test
