// The effect-spawning set: an effect template is instantiated through the asset catalog up to
// `preloadTime` seconds before its clip starts, kept hidden until the clip starts, shown during the clip
// and handed back to the catalog at the first frame at or after its end, when the playhead moves back
// to or before the preload window, or when the graph is destroyed.
//
// A failed instantiation is logged and leaves no instance; it is not asked for again until the playhead
// has left the window. A load still pending when the graph is destroyed keeps its behaviour until it
// arrives, and its instance is then released at once.
#pragma once

#include <string>
#include <vector>

#include "platform/catalog/Operation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Transform.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

namespace skill {

class SpwanVFXTrack final : public timeline::TrackAsset {
 public:
  SpwanVFXTrack() { SetName("Spwan VFX Track"); }
  ~SpwanVFXTrack() override;
  // A SpwanVFXMixerBehaviour given the player on `owner` and the track's clips.
  timeline::Playable CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject* owner,
                                      int inputCount) override;
};

class SpwanVFXClip final : public timeline::ClipAsset {
 public:
  ~SpwanVFXClip() override;
  timeline::ExposedReference<engine::Transform> parent;
  // The effect template's catalog address.
  std::string vfx;
  timeline::Playable CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject* owner) override;
};

class SpwanVFXBehaviour final : public timeline::PlayableBehaviour {
 public:
  engine::Ref<engine::Transform> parent;
  std::string vfx;
  double preloadTime = 0.3;
  bool m_preparing = false;
  bool m_active = false;
  bool m_destroy = false;
  engine::Ref<engine::GameObject> m_vfx;
  std::vector<engine::Ref<engine::ParticleSystem>> m_parSys;

  // Starts the instantiation unless one is pending, an instance exists, or the last one failed inside
  // this window.
  void PrepareVFX();
  void PlayVFX();
  // Hides the effect, and hands an instance (not a pending load) back to the catalog.
  void StopVFX();
  // The instance's active state follows m_active.
  void SyncVFXPlayable();

  void OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData& info) override;
  void PrepareFrame(timeline::Playable playable, const timeline::FrameData& info) override;
  void OnPlayableDestroy(timeline::Playable playable) override;

 private:
  void Arrived(const catalog::Handle& op);
  catalog::Handle handle_;  // the instantiation of m_vfx
  bool failed_ = false;     // the last instantiation failed and the window was not left since
};

class SpwanVFXMixerBehaviour final : public timeline::PlayableBehaviour {
 public:
  // The track's clips in track order, and the player.
  const std::vector<const timeline::TimelineClip*>& clips() const { return m_Clips; }
  void SetClips(std::vector<const timeline::TimelineClip*> clips) { m_Clips = std::move(clips); }
  timeline::PlayableDirector* director() const { return m_Director.Get(); }
  void SetDirector(timeline::PlayableDirector* d) { m_Director = engine::Ref<timeline::PlayableDirector>(d); }

  void ProcessFrame(timeline::Playable playable, const timeline::FrameData& info, engine::Object* playerData) override;

 private:
  std::vector<const timeline::TimelineClip*> m_Clips;
  engine::Ref<timeline::PlayableDirector> m_Director;
};

}  // namespace skill
