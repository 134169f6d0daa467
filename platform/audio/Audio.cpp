/*
 * Keeps the state of sounds without producing any. An AudioSource works out whether it still plays
 * from the time of its last Play, while the static calls of AudioManager reach the one registered
 * manager and edit its list of playing sounds. Awake and OnDestroy set and clear that
 * registration.
 */
#include "platform/audio/Audio.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace audio {

namespace {
using engine::Behaviour;
using engine::DeclareKind;
using engine::Fields;
// "volume" and "enabled" are bound to setters, so a volume of 1.5 in scene data is clamped to 1;
// the other fields are bound to the members themselves.
const DeclareKind<AudioSource> kAudioSourceKind("AudioSource", Fields<AudioSource>()
                                                                   .Add<&Behaviour::SetEnabled>("enabled")
                                                                   .Add<&AudioSource::clip>("clip")
                                                                   .Add<&AudioSource::loop>("loop")
                                                                   .Add<&AudioSource::spatialBlend>("spatialBlend")
                                                                   .Add<&AudioSource::SetVolume>("volume")
                                                                   .table);
const DeclareKind<AudioManager> kAudioManagerKind("AudioManager",
                                                  Fields<AudioManager>().Add<&Behaviour::SetEnabled>("enabled").table);

engine::Ref<AudioManager>& TheManager() {
  static engine::Ref<AudioManager> m;
  return m;
}
}  // namespace

// ---- AudioSource

AudioSource::~AudioSource() = default;

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  // Playing again moves the start time, which restarts the clip's length from now.
  started_ = engine::Time::unscaledTime();
}

// Nothing resets playing_ when a clip runs out; the end is worked out here. A 2 second clip
// started at 10.0 plays at 11.9 and no longer at 12.0.
bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  const catalog::AudioClip* c = clip.Get();
  return c && engine::Time::unscaledTime() - started_ < c->length();
}

void AudioSource::CopyFrom(const AudioSource& other) {
  clip = other.clip;
  loop = other.loop;
  spatialBlend = other.spatialBlend;
  volume_ = other.volume_;
}

// ---- AudioManager

AudioManager::~AudioManager() = default;

AudioManager* AudioManager::Instance() { return TheManager().Get(); }

void AudioManager::Awake() {
  // The first manager to wake keeps the place; a later one does not replace it.
  if (!TheManager()) TheManager() = engine::Ref<AudioManager>(this);
}

void AudioManager::OnDestroy() {
  // A manager that never held the place must not clear it for the one that does.
  if (TheManager().Get() == this) TheManager() = nullptr;
}

void AudioManager::PlayAt(std::string_view group, engine::Transform* at, float volume, std::optional<float> pitch,
                          float delay, std::string_view variation) {
  AudioManager* m = Instance();
  if (!m) {
    engine::Log::Warning("no audio manager: sound group " + std::string(group) + " not played");
    return;
  }
  ++m->plays_;
  // An entry stays until StopAt removes it, since neither the delay nor the sound's length is
  // timed here.
  m->playing_.push_back({std::string(group), engine::Ref<engine::Transform>(at), volume, pitch, delay, std::string(variation)});
}

void AudioManager::StopAt(std::string_view group, engine::Transform* at) {
  AudioManager* m = Instance();
  if (!m) {
    engine::Log::Warning("no audio manager: sound group " + std::string(group) + " not stopped");
    return;
  }
  // Counts the request even when no sound matches.
  ++m->stops_;
  std::erase_if(m->playing_, [&](const Sound& s) { return s.group == group && s.at.Get() == at; });
}

}  // namespace audio
