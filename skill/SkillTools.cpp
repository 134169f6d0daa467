/*
 * Plays a caster's skills by player name and prints a timeline's key moments for designers.
 * SkillManager passes the targets to the caster's SkillCtrl, refreshes the mute flags and then
 * starts the player, which it remembers for Stop. SkillHelper plays nothing: it reads the
 * SkillKeyClip entries straight from the timeline asset and logs their start times.
 */
#include "skill/SkillTools.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/Animator.h"
#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "skill/PlayerBone.h"
#include "skill/SkillCtrl.h"
#include "skill/SkillKey.h"

namespace skill {

namespace {
using engine::Fields;
const engine::DeclareKind<SkillManager> kSkillManagerKind("SkillManager", Fields<SkillManager>()
                                                                              .Add<&SkillManager::caster>("caster")
                                                                              .Add<&SkillManager::targets>("targets")
                                                                              .Add<&SkillManager::otherskill>("otherskill")
                                                                              .table);
const engine::DeclareKind<SkillHelper> kSkillHelperKind("SkillHelper");

// Throws for a missing caster as well as for one without the component, so callers may use
// `caster` freely after this returns.
SkillCtrl& CasterCtrl(const engine::Ref<engine::GameObject>& caster) {
  SkillCtrl* ctrl = caster ? caster->GetComponent<SkillCtrl>() : nullptr;
  if (!ctrl) throw std::logic_error("SkillManager: the caster has no SkillCtrl");
  return *ctrl;
}
}  // namespace

SkillManager::~SkillManager() = default;

void SkillManager::Play(std::string_view name) {
  SkillCtrl& ctrl = CasterCtrl(caster);
  std::vector<PlayerBone*> bones;
  // A target without a bone stays in the list as null, so the later targets keep their slots and
  // the count includes it.
  for (const auto& target : targets) bones.push_back(target ? target->GetComponentInChildren<PlayerBone>() : nullptr);
  ctrl.SetTargets(bones);
  for (timeline::PlayableDirector* d : caster->GetComponentsInChildren<timeline::PlayableDirector>()) {
    if (d->GetName() != name) continue;
    curskill = d;
    // Muting uses the count that SetTargets has just stored, and it comes before Play so that the
    // timeline starts with the right tracks.
    ctrl.RefreshTimelineMute(d);
    d->Play();
  }
}

void SkillManager::other() {
  timeline::PlayableDirector* d = otherskill.Get();
  if (!d) return;
  curskill = d;
  // No targets are set here: the mute flags follow the count already held by the caster's
  // SkillCtrl.
  CasterCtrl(caster).RefreshTimelineMute(d);
  d->Play();
}

void SkillManager::Stop() {
  if (curskill) curskill->Stop();
}

void SkillManager::_Attack() {
  engine::Animator* animator = caster ? caster->GetComponentInChildren<engine::Animator>() : nullptr;
  if (animator) animator->Play("Attack");
}

SkillHelper::~SkillHelper() = default;

std::string SkillHelper::KeyTime(double seconds) {
  // nearbyint rounds in the current mode, ties to even by default.
  const double cents = std::nearbyint(seconds * 100);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", cents / 100);
  std::string s = text;
  // Zeros are trimmed only behind a decimal point: "1.50" becomes "1.5", and "10.00" becomes "10."
  // and then "10", keeping its own zero.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.001 rounds to minus zero, which would print as "-0".
  return s == "-0" ? "0" : s;
}

void SkillHelper::PrintKeyFrame() {
  auto* d = GetComponent<timeline::PlayableDirector>();
  timeline::TimelineAsset* asset = d ? d->playableAsset() : nullptr;
  if (!asset) throw std::logic_error("SkillHelper " + GetName() + ": no timeline player with a timeline");
  engine::Log::Info("技能时长：" + KeyTime(asset->duration()));
  std::string attacks, casts;
  // Times are listed in track and clip order, without sorting; ATK clips at 0.5 and 1.25 give
  // "0.5,1.25".
  for (timeline::TrackAsset* track : asset->outputTracks()) {
    if (!dynamic_cast<SkillKeyTrack*>(track)) continue;
    for (const auto& clip : track->clips()) {
      auto* key = dynamic_cast<SkillKeyClip*>(clip->asset());
      if (!key) continue;
      std::string& list = key->evType == EvType::ATK ? attacks : casts;
      if (!list.empty()) list += ",";
      list += KeyTime(clip->start());
    }
  }
  engine::Log::Info("攻击帧：{" + attacks + "}");
  engine::Log::Info("施法帧：" + casts);
}

}  // namespace skill
