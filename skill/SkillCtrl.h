// The caster's side of a skill: the target proxies and their slots, the mute flags of the skill
// timeline's tracks, and the material effects on the caster's main renderer.
//
// Target groups. A track directly inside a group named "target" + a decimal number K (an optional sign and
// ASCII digits, a 32-bit number) belongs to target slot K: it is muted while fewer than K targets are set.
// Any other suffix (the bare "target" included) is an error, "bad target group name: <name>"; tracks
// handled before it keep their new flags. View tracks (activation, control and camera tracks) are muted
// wherever they are while `showInView` is false.
//
// Effects. Every write to the property block reads the renderer's block first and applies it back, so
// other writers' values stay. The alpha, rim and tint tweens hold the renderer by handle and end with it;
// they are not tracked and may overlap. The dissolve and hit tweens work on the renderer's own material
// instance, and a new call of either completes the running one first. Without a main renderer (or its
// shared material, for the alpha) an effect throws std::logic_error.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/tween/Tween.h"
#include "skill/PlayerBone.h"
#include "skill/TargetBind.h"

namespace skill {

class SkillCtrl final : public engine::ScriptComponent {
 public:
  ~SkillCtrl() override;

  int32_t targetNum = 0;
  std::vector<engine::Ref<TargetBind>> myTars;  // the proxies in slot order
  engine::Ref<skeleton::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Renderer> mainRender;
  engine::Ref<engine::Transform> modelShadow;
  engine::Ref<engine::Renderer> modelShadowRender;
  bool showInView = true;
  engine::Ref<engine::Material> bultinMat;  // the shared material before the first RepleaceMat
  std::shared_ptr<engine::MaterialPropertyBlock> block;  // made by the first effect

  // Shader property ids, computed when the program starts.
  static int refColor, refRimEff, refRimCol, refRimBias, refHitRange, refClip;
  static constexpr const char* kClipKeyword = "_CLIPENABLE_ON";

  // Fills the empty references, never replacing a set one: the active proxies under the caster's parent
  // (none without a parent), the first active mesh renderer and skeleton animation on the caster's
  // object or below, and the descendant "shadow" with its renderer. Also runs at creation.
  void Init();
  // targetNum := the count; proxy i is active and follows targets[i] exactly when i < count. Throws
  // std::logic_error for a proxy that no longer exists (nothing changed then).
  void SetTargets(const std::vector<PlayerBone*>& targets);
  void ClearTargets() { SetTargets({}); }
  // SetTargets with the given bones, then RefreshTimelineMute on each active player with an asset under
  // the caster's parent.
  void TestTargets(PlayerBone* t1, PlayerBone* t2, PlayerBone* t3, PlayerBone* t4, PlayerBone* t5);
  // Proxy k-1 (k from 1) at the caster's position plus its rotation applied to (s*floor(k/2)*x, 0, z),
  // s = +1 for odd k, -1 for even k.
  void PreviewTargetPos(float z, float x);
  // Sets the mute flags of the asset's tracks (see above). Throws std::invalid_argument for a null
  // player or one without an asset, and for a bad target group name.
  void RefreshTimelineMute(timeline::PlayableDirector* director);
  // Activation tracks of every active player with an asset under the caster's parent end inactive; a
  // track in a group named exactly "target" is logged as an error.
  void SetActiveTrackPost();

  void TweenAlpha(float a, float time);
  void TweenRimColor(engine::Color c, float time);
  void TweenMainColor(engine::Color to, float time);
  void SetMainColor(engine::Color c);
  void TweenRed(float) {}
  void TweenDissolve(float time);
  void HitEffect(float time);
  void SetPropertyBlock(int key, float value);
  void SetPropertyBlock(std::string_view key, float value);
  void RepleaceMat(engine::Material* mat);
  void RevertMat();
  void SetShadowVisible(bool val);
  void SetSortingLayer(int layer);

  void Awake() override { Init(); }

  // The target slot of a group name: nullopt for a name that does not begin with "target". Throws
  // std::invalid_argument for a bad suffix.
  static std::optional<int32_t> TargetSlot(std::string_view groupName);

 private:
  engine::Renderer& Main() const;
  engine::MaterialPropertyBlock& Block();
  // Read-modify-apply of the block on `r`.
  template <class F>
  static void Write(engine::Renderer& r, engine::MaterialPropertyBlock& b, F&& set) {
    r.GetPropertyBlock(b);
    set(b);
    r.SetPropertyBlock(b);
  }
  // The active players under the caster's parent; none without a parent.
  std::vector<timeline::PlayableDirector*> Players() const;

  tween::TweenerPtr dissolve_, hit_;
};

}  // namespace skill
