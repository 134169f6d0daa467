/*
 * Plays sounds through a shared pool: PlaySoundAtPoint takes an instance, sets up its audio
 * source, starts it and at once books its return, so callers need not give it back. Enabling a
 * component reaches the same call through a routine that first waits for a fixed step. The pool,
 * the template, the volume factor and the switch are static and so common to all callers.
 */
#include "scene/ParticleSound.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace {
const engine::DeclareKind<ParticleSound> kParticleSoundKind("ParticleSound",
                                                            engine::Fields<ParticleSound>()
                                                                .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                .Add<&ParticleSound::clip>("clip")
                                                                .Add<&ParticleSound::volume>("volume")
                                                                .Add<&ParticleSound::loopTime>("loopTime")
                                                                .table);
}  // namespace

ParticleSound::~ParticleSound() = default;

audio::AudioSource* ParticleSound::PlaySoundAtPoint(catalog::AudioClip* clip, engine::Vector3 pos, float vol,
                                                    float looptime) {
  // The negated comparison also treats a NaN factor as off. This test comes before the argument
  // checks, so with sound effects off a missing clip or template does not throw.
  if (!active || !(globalVolRate > 0)) return nullptr;
  // Checked before spawning, so that a failed call leaves no instance out of the pool.
  if (!clip) throw std::invalid_argument("PlaySoundAtPoint needs a clip");
  if (!audioSource) throw std::logic_error("ParticleSound.audioSource is not set");
  if (!pool) pool = engine::Ref<::pool::SpawnPool>(::pool::Pools::Create("AudioSrcPool"));
  ::pool::SpawnPool* p = pool.Get();
  engine::Transform* instance = p->Spawn(audioSource.Get());
  if (!instance) return nullptr;
  auto* src = instance->GetComponent<audio::AudioSource>();
  if (!src) {
    // Given back at once, because the caller gets no source and nothing later would return the
    // instance.
    p->Despawn(instance);
    return nullptr;
  }
  src->clip = clip;
  instance->SetPosition(pos);
  src->SetVolume(globalVolRate * vol);
  src->Play();
  if (looptime > 0) {
    src->loop = true;
    p->Despawn(instance, looptime);
  } else {
    // Has to be cleared explicitly: a reused instance may still be set to loop from an earlier
    // call.
    src->loop = false;
    p->Despawn(instance, clip->length() * engine::Time::timeScale());
  }
  return src;
}

void ParticleSound::OnEnable() {
  if (clip) StartRoutine(PlayAtFixedStep().SetName("ParticleSound " + GetName()));
}

void ParticleSound::CopyFrom(const ParticleSound& o) {
  clip = o.clip;
  // Only the playback settings are taken over; copying neither starts a sound nor changes whether
  // the component is enabled.
  volume = o.volume;
  loopTime = o.loopTime;
}

engine::Routine ParticleSound::PlayAtFixedStep() {
  // The fields and the position are read after this wait, so whoever enables the object can still
  // move it or call CopyFrom before the sound starts.
  co_await engine::WaitForFixedStep{};
  PlaySoundAtPoint(clip.Get(), transform()->position(), volume, loopTime);
}
