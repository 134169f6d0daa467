// Script registration of SkillCtrl, the caster's targets, track muting and material effects.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/SkillCtrl.h"

namespace bindings {

using skill::SkillCtrl;

// The two aliases spell out the overloads of SetPropertyBlock, which differ only in the first
// parameter: an int or a text, each followed by a float. Without the casts the compiler could not
// tell which member the address means.
void RegisterSkillCtrl(script::State& s) {
  using ById = void (SkillCtrl::*)(int, float);
  using ByName = void (SkillCtrl::*)(std::string_view, float);
  // Members bound with Field belong to one caster, while the StaticField entries, refColor to
  // refHitRange, are shared by all SkillCtrl objects, so a change to one of those reaches every
  // caster. The elements of myTars reach scripts through the hidden class that RegisterTargetBind
  // sets up. Both SetPropertyBlock forms share one script name, so the first argument decides
  // between them: a number suits ById, a text ByName.
  script::Class<SkillCtrl>(s, "", "SkillCtrl")
      .Base<engine::ScriptComponent>()
      .Func<&SkillCtrl::Init>("Init")
      .Func<&SkillCtrl::PreviewTargetPos>("PreviewTargetPos")
      .Func<&SkillCtrl::SetTargets>("SetTargets")
      .Func<&SkillCtrl::RefreshTimelineMute>("RefreshTimelineMute")
      .Func<&SkillCtrl::ClearTargets>("ClearTargets")
      .Func<&SkillCtrl::SetActiveTrackPost>("SetActiveTrackPost")
      .Func<&SkillCtrl::TestTargets>("TestTargets")
      .Func<&SkillCtrl::TweenAlpha>("TweenAlpha")
      .Func<&SkillCtrl::TweenRimColor>("TweenRimColor")
      .Func<&SkillCtrl::TweenMainColor>("TweenMainColor")
      .Func<&SkillCtrl::SetMainColor>("SetMainColor")
      .Func<&SkillCtrl::TweenRed>("TweenRed")
      .Func<&SkillCtrl::TweenDissolve>("TweenDissolve")
      .Func<&SkillCtrl::HitEffect>("HitEffect")
      .Func<static_cast<ById>(&SkillCtrl::SetPropertyBlock), static_cast<ByName>(&SkillCtrl::SetPropertyBlock)>(
          "SetPropertyBlock")
      .Func<&SkillCtrl::RepleaceMat>("RepleaceMat")
      .Func<&SkillCtrl::RevertMat>("RevertMat")
      .Func<&SkillCtrl::SetShadowVisible>("SetShadowVisible")
      .Func<&SkillCtrl::SetSortingLayer>("SetSortingLayer")
      .Field<&SkillCtrl::targetNum>("targetNum")
      .Field<&SkillCtrl::myTars>("myTars")
      .Field<&SkillCtrl::skeletonAnimation>("skeletonAnimation")
      .Field<&SkillCtrl::mainRender>("mainRender")
      .Field<&SkillCtrl::modelShadow>("modelShadow")
      .Field<&SkillCtrl::modelShadowRender>("modelShadowRender")
      .Field<&SkillCtrl::showInView>("showInView")
      .StaticField<&SkillCtrl::refColor>("refColor")
      .StaticField<&SkillCtrl::refRimEff>("refRimEff")
      .StaticField<&SkillCtrl::refRimCol>("refRimCol")
      .StaticField<&SkillCtrl::refRimBias>("refRimBias")
      .StaticField<&SkillCtrl::refHitRange>("refHitRange");
}

}  // namespace bindings
