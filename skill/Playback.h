// Three small ways to play the timeline player on the same object, for events wired in scene data:
//   DirectorPlayback  plays it forward, or backwards from its end to 0 by the scaled frame time
//   TimelineControl   drives a manual player toward a target time at Δ·playscale per frame; it lands on
//                     the target inside a band of ±_deviation, or where a step would cross it
//   TimelinePlay      starts and stops it
// Without a player on the object they do nothing. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/timeline/PlayableDirector.h"

namespace skill {

class DirectorPlayback final : public engine::ScriptComponent {
 public:
  ~DirectorPlayback() override;

  bool running = false;
  engine::Ref<timeline::PlayableDirector> director;

  void PlayForward();
  // Pauses at the end and runs the time back to 0, where the player stops.
  void PlayBack();
  void Stop();

  void Awake() override { director = GetComponent<timeline::PlayableDirector>(); }
  void Update() override;
};

class TimelineControl final : public engine::ScriptComponent {
 public:
  ~TimelineControl() override;

  double _targetTime = 0;
  float _deviation = 0.04f;
  float playscale = 1;

  void PlayForward(float scale);
  void PlayToSeconds(double seconds, float scale);
  void PlayRevert(float scale);

  // Takes the player, switches it to manual time and disables itself until a play call.
  void Awake() override;
  void Update() override;

 private:
  // Sets the time and evaluates.
  void Show(double t);
  engine::Ref<timeline::PlayableDirector> director_;
};

class TimelinePlay final : public engine::ScriptComponent {
 public:
  ~TimelinePlay() override;
  void Play();
  void Stop();
};

}  // namespace skill
