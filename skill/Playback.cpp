/*
 * Moves a timeline player in answer to play, stop and reverse calls. Reverse and targeted playback
 * set their state when called, and Update then steps the player's time frame by frame until the
 * end or the target is reached. DirectorPlayback and TimelineControl rely on Awake having stored
 * the player, while TimelinePlay looks it up at each call.
 */
#include "skill/Playback.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"

namespace skill {

namespace {
using engine::Fields;
const engine::DeclareKind<DirectorPlayback> kDirectorPlaybackKind(
    "DirectorPlayback", Fields<DirectorPlayback>().Add<&engine::Behaviour::SetEnabled>("enabled").table);
const engine::DeclareKind<TimelineControl> kTimelineControlKind("TimelineControl",
                                                                Fields<TimelineControl>()
                                                                    .Add<&TimelineControl::_deviation>("_deviation")
                                                                    .Add<&TimelineControl::playscale>("playscale")
                                                                    .table);
const engine::DeclareKind<TimelinePlay> kTimelinePlayKind(
    "TimelinePlay", Fields<TimelinePlay>().Add<&engine::Behaviour::SetEnabled>("enabled").table);
}  // namespace

DirectorPlayback::~DirectorPlayback() = default;

void DirectorPlayback::PlayForward() {
  if (director) director->Play();
}

void DirectorPlayback::Stop() {
  running = false;
  if (director) director->Stop();
}

void DirectorPlayback::PlayBack() {
  timeline::PlayableDirector* d = director.Get();
  if (!d) return;
  running = true;
  // Pausing keeps the player from advancing by itself while Update runs it backwards; Evaluate
  // shows the end of the timeline at once.
  d->Pause();
  d->SetTime(d->duration());
  d->Evaluate();
}

void DirectorPlayback::Update() {
  timeline::PlayableDirector* d = director.Get();
  if (!running || !d) return;
  // With 0.01 s left and a frame of 0.02 s, t is -0.01: the time becomes 0 and Stop clears
  // `running`, so later frames step no further.
  const double t = d->time() - engine::Time::deltaTime();
  if (t < 0) {
    d->SetTime(0);
    Stop();
    return;
  }
  d->SetTime(t);
  d->Evaluate();
}

TimelineControl::~TimelineControl() = default;

void TimelineControl::Awake() {
  director_ = GetComponent<timeline::PlayableDirector>();
  if (director_) director_->timeUpdateMode = timeline::DirectorUpdateMode::Manual;
  SetEnabled(false);
}

void TimelineControl::PlayForward(float scale) {
  if (!director_) return;
  director_->SetTime(0);
  _targetTime = director_->duration();
  playscale = scale;
  SetEnabled(true);
}

// Starts from the current time, so Update picks the direction: forward when `seconds` is later,
// backward when it is earlier.
void TimelineControl::PlayToSeconds(double seconds, float scale) {
  playscale = scale;
  _targetTime = seconds;
  SetEnabled(true);
}

void TimelineControl::PlayRevert(float scale) {
  if (!director_) return;
  director_->SetTime(director_->duration());
  _targetTime = 0;
  playscale = scale;
  SetEnabled(true);
}

// Needs a player; Update checks for one before it calls this.
void TimelineControl::Show(double t) {
  director_->SetTime(t);
  director_->Evaluate();
}

void TimelineControl::Update() {
  if (!director_) return;
  const double t = director_->time();
  const double step = engine::Time::deltaTime() * playscale;
  // A step that would cross the target lands on it: larger than the band, it would jump over the band
  // every frame and never arrive.
  if (t > _targetTime + _deviation) {
    if (t - step > _targetTime) return Show(t - step);
  } else if (t < _targetTime - _deviation) {
    // For a target of 2, a band of 0.04 and a step of 0.1, a time of 1.5 goes to 1.6, while 1.95
    // would reach 2.05 and so falls through to land on 2.
    if (t + step < _targetTime) return Show(t + step);
  } else if (t == _targetTime) {
    return;
  }
  // Reached from inside the band or by a crossing step from either side; the time ends exactly on
  // the target.
  Show(_targetTime);
  SetEnabled(false);
}

TimelinePlay::~TimelinePlay() = default;

void TimelinePlay::Play() {
  if (auto* d = GetComponent<timeline::PlayableDirector>()) d->Play();
}

void TimelinePlay::Stop() {
  if (auto* d = GetComponent<timeline::PlayableDirector>()) d->Stop();
}

}  // namespace skill
