/*
 * Reads and sets the clock fields of the running engine, which is looked up at each call, so no
 * pointer to an ended engine is kept here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace engine {

double Time::deltaTime() {
  Engine* e = Engine::Current();
  if (!e) return 0;
  return e->in_fixed_step_ ? e->fixed_delta_ : e->delta_;
}

double Time::unscaledDeltaTime() {
  Engine* e = Engine::Current();
  return e ? e->unscaled_delta_ : 0;
}

double Time::fixedDeltaTime() {
  Engine* e = Engine::Current();
  return e ? e->fixed_delta_ : kDefaultFixedDeltaTime;
}

double Time::time() {
  Engine* e = Engine::Current();
  return e ? e->time_ : 0;
}

double Time::unscaledTime() {
  Engine* e = Engine::Current();
  return e ? e->unscaled_time_ : 0;
}

double Time::realtimeSinceStartup() {
  Engine* e = Engine::Current();
  // Reads the clock itself, so it moves on within a frame, unlike the stored time().
  return e ? e->clock_() - e->start_real_ : 0;
}

int64_t Time::frameCount() {
  Engine* e = Engine::Current();
  return e ? e->frame_count_ : 0;
}

double Time::timeScale() {
  Engine* e = Engine::Current();
  return e ? e->time_scale_ : 1;
}

void Time::SetTimeScale(double scale) {
  // Written as scale > 0 so that NaN, which fails the comparison, also becomes 0. Without an
  // engine the call has no effect.
  if (Engine* e = Engine::Current()) e->time_scale_ = scale > 0 ? scale : 0;
}

void Time::SetFixedDeltaTime(double seconds) {
  if (Engine* e = Engine::Current()) e->fixed_delta_ = seconds > 0 ? seconds : 0;
}

}  // namespace engine
