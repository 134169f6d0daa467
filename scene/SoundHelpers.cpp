/*
 * Four independent components that turn engine and pool events into audio calls. LinkSound and
 * SoundCtrl drive the AudioSource found on their own object, FootStepSound goes through the audio
 * manager by group name, and UISound creates a throwaway object with a source. LinkSound and
 * FootStepSound postpone work with routines, which read the component's state when they resume,
 * not when they were started. The global factor in ParticleSound scales LinkSound's loop once and
 * SoundCtrl's source continuously.
 */
#include "scene/SoundHelpers.h"

#include <algorithm>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "scene/ParticleSound.h"

namespace {
using engine::Behaviour;
using engine::DeclareKind;
using engine::Fields;
const DeclareKind<LinkSound> kLinkSoundKind("LinkSound", Fields<LinkSound>()
                                                             .Add<&Behaviour::SetEnabled>("enabled")
                                                             .Add<&LinkSound::clipBegin>("clipBegin")
                                                             .Add<&LinkSound::clipLoop>("clipLoop")
                                                             .Add<&LinkSound::clipEnd>("clipEnd")
                                                             .Add<&LinkSound::volume>("volume")
                                                             .table);
const DeclareKind<FootStepSound> kFootStepKind("FootStepSound", Fields<FootStepSound>()
                                                                    .Add<&Behaviour::SetEnabled>("enabled")
                                                                    .Add<&FootStepSound::soundGroup>("soundGroup")
                                                                    .Add<&FootStepSound::smoothtime>("smoothtime")
                                                                    .table);
const DeclareKind<SoundCtrl> kSoundCtrlKind("SoundCtrl", Fields<SoundCtrl>().Add<&Behaviour::SetEnabled>("enabled").table);
const DeclareKind<UISound> kUISoundKind("UISound", Fields<UISound>()
                                                       .Add<&Behaviour::SetEnabled>("enabled")
                                                       .Add<&UISound::clip>("clip")
                                                       .Add<&UISound::volume>("volume")
                                                       .table);
}  // namespace

// ---- LinkSound

LinkSound::~LinkSound() = default;

void LinkSound::Awake() {
  mySrc = GetComponent<audio::AudioSource>();
  if (audio::AudioSource* s = mySrc.Get()) {
    s->loop = true;
    // The factor is read once, so this class does not pass on later changes of it: volume 0.5 at a
    // factor of 0.4 gives 0.2 and is not recomputed.
    s->SetVolume(volume * ParticleSound::globalVolRate);
    s->clip = clipLoop;
  }
}

void LinkSound::OnSpawned(pool::SpawnPool&) { StartRoutine(BeginAtFixedStep().SetName("LinkSound " + GetName())); }

engine::Routine LinkSound::BeginAtFixedStep() {
  co_await engine::WaitForFixedStep{};
  // The position is read after the wait, so a move made between spawning and the fixed step still
  // counts.
  if (clipBegin) ParticleSound::PlaySoundAtPoint(clipBegin.Get(), transform()->position(), volume, 0);
  if (clipLoop && mySrc) mySrc->Play();
}

void LinkSound::OnDespawned(pool::SpawnPool&) {
  if (clipEnd) ParticleSound::PlaySoundAtPoint(clipEnd.Get(), transform()->position(), volume, 0);
}

// Copies fields only: a source already set up by Awake keeps the clip and volume it got there.
void LinkSound::CopyFrom(const LinkSound& o) {
  clipBegin = o.clipBegin;
  clipLoop = o.clipLoop;
  clipEnd = o.clipEnd;
  volume = o.volume;
}

// ---- FootStepSound

FootStepSound::~FootStepSound() = default;

void FootStepSound::Start() { lastposition = transform()->position(); }

void FootStepSound::Update() {
  const engine::Vector3 p = transform()->position();
  // The engine's vector equality: closer than 1e-5.
  if ((p - lastposition).SqrMagnitude() < 9.99999944e-11f) {
    SetMoving(false);
  } else {
    // The reference point moves only when a move is counted, so slow drift adds up: steps of 4e-6
    // in one direction pass the threshold on the third frame instead of being missed for good.
    lastposition = p;
    SetMoving(true);
  }
}

void FootStepSound::SetMoving(bool b) {
  if (b == moving) return;
  moving = b;
  StartRoutine(Settle().SetName("FootStepSound " + GetName()));
}

// Several may run at once; each applies the state of when it ends.
engine::Routine FootStepSound::Settle() {
  co_await engine::WaitForSeconds{smoothtime};
  // With smoothtime 0.5, a stop at 0 s and a restart at 0.2 s start two routines; both wake to
  // find moving equal to playing and end without touching the sound.
  if (playing == moving) co_return;
  playing = moving;
  if (moving)
    audio::AudioManager::PlayAt(soundGroup, transform());
  else
    audio::AudioManager::StopAt(soundGroup, transform());
}

void FootStepSound::OnDisable() {
  // Both flags are cleared together, so a Settle that still wakes before the next change of moving
  // finds them equal and starts nothing.
  moving = playing = false;
  if (audio::AudioManager::Instance()) audio::AudioManager::StopAt(soundGroup, transform());
}

void FootStepSound::CopyFrom(const FootStepSound& o) {
  soundGroup = o.soundGroup;
  smoothtime = o.smoothtime;
}

// ---- SoundCtrl

SoundCtrl::~SoundCtrl() = default;

void SoundCtrl::Awake() { src = GetComponent<audio::AudioSource>(); }
void SoundCtrl::OnEnable() { SetVolume(ParticleSound::globalVolRate); }
void SoundCtrl::Update() { SetVolume(ParticleSound::globalVolRate); }

void SoundCtrl::SetVolume(float v) {
  if (v == mVolume) return;
  mVolume = v;
  if (src) src->SetVolume(v);
}

// ---- UISound

UISound::~UISound() = default;

void UISound::OnEnable() {
  catalog::AudioClip* c = clip.Get();
  if (!c) return;
  engine::GameObject* go = engine::GameObject::Create("One shot audio");
  auto* s = go->AddComponent<audio::AudioSource>();
  s->clip = c;
  s->spatialBlend = 0;
  s->SetVolume(volume);
  s->Play();
  // The delay counts game time, so scaling it keeps the real wait at the clip's length: a 2 second
  // clip at time scale 0.5 gets 1 second of game time, which lasts 2 real seconds. The floor of
  // 0.01 keeps the factor above 0 while the game is paused.
  engine::Object::Destroy(go, c->length() * std::max(engine::Time::timeScale(), 0.01));
}

void UISound::CopyFrom(const UISound& o) {
  clip = o.clip;
  volume = o.volume;
}
