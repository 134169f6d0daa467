// A particle system as a record: its start values, its simulation speed, how long it has been simulated
// and how many particles live now. Nothing emits or moves particles headless: the live count is what
// scene data or tests set. Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class ParticleSystem final : public Component {
 public:
  ~ParticleSystem() override;

  float simulationSpeed = 1;
  float startSize = 1;
  float startSpeed = 5;
  // Degrees.
  float startRotation = 0;
  float gravityModifier = 0;
  // Live particles.
  int particleCount = 0;

  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  // Seconds simulated since the last restart.
  float time() const { return time_; }

  // Advances the simulation by t seconds (after going back to 0 with `restart`), and with withChildren
  // every particle system under this object's transform as well, inactive ones included.
  void Simulate(float t, bool withChildren = true, bool restart = true);

 private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace engine
