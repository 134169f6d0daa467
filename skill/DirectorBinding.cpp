/*
 * Binds scene objects to a timeline's tracks and clips by name. The first look-up builds an index
 * from the timeline's output names to their source objects; the setters go through it to a track,
 * and where needed to its clips, before handing the object to the player. EnsureIndex reuses the
 * index once built, whatever timeline the player has by then. Enabling the component binds the
 * main camera's brain when the index has the brain track.
 */
#include "skill/DirectorBinding.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/rig/CameraTrack.h"
#include "skill/ZVAnimatorState.h"

namespace skill {

namespace {
const engine::DeclareKind<DirectorBinding> kDirectorBindingKind(
    "DirectorBinding", engine::Fields<DirectorBinding>().Add<&engine::Behaviour::SetEnabled>("enabled").table);
}

std::string DirectorBinding::BRAIN_TRACK_NAME = rig::CameraTrack::kDefaultName;

DirectorBinding::~DirectorBinding() = default;

void DirectorBinding::Awake() {
  if (!director) director = GetComponent<timeline::PlayableDirector>();
}

bool DirectorBinding::EnsureIndex() {
  // A missing player is remembered, so the error is logged once and later look-ups fail quietly,
  // even if a player is added afterwards.
  if (no_player_) return false;
  if (index_) return true;
  if (!director) director = GetComponent<timeline::PlayableDirector>();
  timeline::PlayableDirector* d = director.Get();
  if (!d) {
    no_player_ = true;
    engine::Log::Error("no director in binding ! " + GetName());
    return false;
  }
  timeline::TimelineAsset* asset = d->playableAsset();
  // No index without an asset, so that every look-up fails until there is one.
  if (!asset) throw std::logic_error("DirectorBinding " + GetName() + ": the timeline player has no timeline");
  index_.emplace();
  // try_emplace keeps the first of several outputs with the same name; later ones cannot be
  // reached through the index.
  for (const timeline::PlayableBinding& b : asset->outputs()) index_->try_emplace(b.streamName, b.sourceObject);
  return true;
}

timeline::TrackAsset* DirectorBinding::Track(const std::string& name) {
  if (!EnsureIndex()) return nullptr;
  auto it = index_->find(name);
  // Null covers an unknown name, a source object that is gone and one that is not a track.
  return it == index_->end() ? nullptr : dynamic_cast<timeline::TrackAsset*>(it->second.Get());
}

void DirectorBinding::SetTimeLineBind(const std::string& name, engine::Object* obj) {
  timeline::TrackAsset* track = Track(name);
  if (track && Player()) Player()->SetGenericBinding(track, obj);
}

// The first clip with the name decides, even when its asset is null; GetClips collects further
// matches and skips null assets.
timeline::ClipAsset* DirectorBinding::GetClip(const std::string& trackName, const std::string& clipName) {
  if (timeline::TrackAsset* track = Track(trackName))
    for (const auto& clip : track->clips())
      if (clip->displayName() == clipName) return clip->asset();
  return nullptr;
}

std::optional<std::vector<timeline::ClipAsset*>> DirectorBinding::GetClips(const std::string& trackName,
                                                                         const std::string& clipName) {
  // None means the index or the name is missing; a known track without a matching clip gives an
  // empty list instead.
  if (!EnsureIndex() || !index_->count(trackName)) return std::nullopt;
  std::vector<timeline::ClipAsset*> out;
  if (timeline::TrackAsset* track = Track(trackName))
    for (const auto& clip : track->clips())
      if (clip->displayName() == clipName && clip->asset()) out.push_back(clip->asset());
  return out;
}

void DirectorBinding::SetCinemaShotAsset(const std::string& trackName, const std::string& clipName,
                                         rig::VirtualCamera* vcam) {
  auto* shot = dynamic_cast<rig::CameraShot*>(GetClip(trackName, clipName));
  // The camera is handed to the player under the shot's exposed name; the shot asset itself is not
  // written here.
  if (shot && Player()) Player()->SetReferenceValue(shot->virtualCamera.exposedName, vcam);
}

void DirectorBinding::SetAnimatorAsset(const std::string& trackName, const std::string& clipName, engine::Object* obj) {
  auto clips = GetClips(trackName, clipName);
  if (!clips || !Player()) return;
  for (timeline::ClipAsset* a : *clips)
    if (auto* state = dynamic_cast<ZVAnimatorState*>(a)) Player()->SetReferenceValue(state->director.exposedName, obj);
}

void DirectorBinding::SetClipData(const std::string& trackName, const std::string& clipName,
                                  const std::string& filename, engine::Object* obj) {
  timeline::ClipAsset* clip = GetClip(trackName, clipName);
  if (!clip || !Player()) return;
  const std::string name = clip->ExposedNameOf(filename);
  Player()->SetReferenceValue(name, obj);
}

void DirectorBinding::OnEnable() {
  if (!EnsureIndex() || !index_->count(BRAIN_TRACK_NAME)) return;
  // Without a main camera there is no brain to bind.
  if (engine::Camera* cam = engine::Camera::main()) SetCameraBrain(cam->GetComponent<rig::CameraBrain>());
}

void DirectorBinding::OnDestroy() { index_.reset(); }

}  // namespace skill
