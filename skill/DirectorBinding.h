// Binds a timeline player's outputs and its clips' exposed references by name at run time, so that one
// timeline asset plays on many characters and scenes.
//
// The outputs are indexed by name at the first use (and when the component is enabled); the first
// output of a name wins. Without a player on the object the index stays empty for the component's life
// (logged once: "no director in binding ! <object name>"). A player without a timeline asset gets no
// index: every look-up throws std::logic_error until it has one. An output whose source is not a track
// has no clips and binds nothing. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

namespace skill {

class DirectorBinding final : public engine::ScriptComponent {
 public:
  ~DirectorBinding() override;

  // The output name of the rig's camera track; scripts may change it.
  static std::string BRAIN_TRACK_NAME;

  engine::Ref<timeline::PlayableDirector> director;  // the player on the same object

  void SetCameraBrain(rig::CameraBrain* brain) { SetTimeLineBind(BRAIN_TRACK_NAME, brain); }
  // Binds the named output's track to `obj` on the player; nothing for an unknown name.
  void SetTimeLineBind(const std::string& name, engine::Object* obj);
  // The asset of the first clip of the track whose display name is `clipName`; null when none.
  timeline::ClipAsset* GetClip(const std::string& trackName, const std::string& clipName);
  // The assets of every such clip in track order; nullopt for an unknown track.
  std::optional<std::vector<timeline::ClipAsset*>> GetClips(const std::string& trackName, const std::string& clipName);
  // The camera of a camera-shot clip (of no other kind).
  void SetCinemaShotAsset(const std::string& trackName, const std::string& clipName, rig::VirtualCamera* vcam);
  // The animator of every matching ZVAnimatorState clip.
  void SetAnimatorAsset(const std::string& trackName, const std::string& clipName, engine::Object* obj);
  // The exposed reference held in the clip asset's field `filename`; throws std::invalid_argument when the
  // asset has no such field or it holds no exposed reference (nothing is bound then).
  void SetClipData(const std::string& trackName, const std::string& clipName, const std::string& filename,
                   engine::Object* obj);

  void Awake() override;
  // Binds the camera track to the brain of the main camera, when there is one.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Builds the index when there is none (see above); false without a player.
  bool EnsureIndex();
  // The source track of the named output; null when there is none.
  timeline::TrackAsset* Track(const std::string& name);
  timeline::PlayableDirector* Player() const { return director.Get(); }

  std::optional<std::unordered_map<std::string, engine::Ref<engine::Object>>> index_;  // name -> source
  bool no_player_ = false;
};

}  // namespace skill
