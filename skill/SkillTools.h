// Two tools without script binding: a test harness that shows the set-up order of a skill (bones to
// SkillCtrl.SetTargets, mute flags, then play), meant for the buttons of a test scene, and a designer
// tool that logs a skill's key times. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/timeline/PlayableDirector.h"

namespace skill {

class SkillManager final : public engine::ScriptComponent {
 public:
  ~SkillManager() override;

  engine::Ref<engine::GameObject> caster;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<timeline::PlayableDirector> curskill;
  engine::Ref<timeline::PlayableDirector> otherskill;

  void attack() { Play("attack_01"); }
  void skill1() { Play("skill_01"); }
  void skill2() { Play("skill_02"); }
  void skill3() { Play("skill_03"); }
  void skill4() { Play("skill_04"); }
  // Refreshes the mute flags of `otherskill` and starts it, leaving the targets as they are.
  void other();
  void Stop();
  void _Attack();

  // Gives the caster's SkillCtrl the first active PlayerBone of each target (an empty entry for a target
  // without one), then refreshes and starts every active player named `name` under the caster. Throws
  // std::logic_error without a caster or its SkillCtrl.
  void Play(std::string_view name);
};

class SkillHelper final : public engine::ScriptComponent {
 public:
  ~SkillHelper() override;
  // Logs "技能时长：<duration>", "攻击帧：{<starts of ATK clips>}" and "施法帧：<starts of CAST clips>" of the
  // timeline of the player on the same object; times rounded half-to-even at two decimals, joined by ",".
  // Throws std::logic_error without a player or its timeline.
  void PrintKeyFrame();
  // `seconds` rounded half-to-even at two decimals, shortest form ("1.5", "2", "0.12").
  static std::string KeyTime(double seconds);
};

}  // namespace skill
