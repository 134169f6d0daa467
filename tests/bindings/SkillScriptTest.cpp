// The skill types as scripts see them: SkillCtrl with its proxies (a hidden class, reached through
// myTars), target arrays as 1-based tables, the two forms of SetPropertyBlock, the static ids;
// PlayerBone.GetChild; DirectorBinding's look-ups (nil for an unknown track, an empty table for no match)
// and its errors; DiceCtrl.
#include <gtest/gtest.h>

#include "platform/engine/Resource.h"
#include "platform/render/Material.h"
#include "platform/timeline/PlayableDirector.h"
#include "skill/ZVAnimatorState.h"
#include "tests/support/ComponentFixture.h"

namespace {

// The fixture builds a timeline asset in C++ and a matching scene in Lua, and the tests drive both
// from scripts. Enemies are fewer than proxies and tracks, two against three, so that the unused
// third one can be observed.
class SkillScriptTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    asset = engine::Resources::Create<timeline::TimelineAsset>("skill_01");
    // For k = 1 this gives the group target1 with the track hit1, holding a clip named hit whose
    // director reference goes by the name anim1. The tests find tracks, clips and references by
    // these names.
    for (int k = 1; k <= 3; ++k) {
      auto& g = asset->CreateTrack<timeline::GroupTrack>("target" + std::to_string(k));
      asset->CreateTrack<timeline::PlayableTrack>("hit" + std::to_string(k), &g)
          .CreateClip<skill::ZVAnimatorState>(0, 1, "hit")
          .director.exposedName = "anim" + std::to_string(k);
    }
    // The asset has to be a global before the script below runs, which hands it to the director.
    SetGlobalObject("asset", asset);
    // A hero with three proxies, a model and a player, and two enemies with bones.
    ASSERT_EQ(Run(R"(
      hero = GameObject.New('hero')
      for i = 1, 3 do
        local p = GameObject.New('tar' .. i)
        p.transform:SetParent(hero.transform)
        p:AddComponent('TargetBind')
      end
      model = GameObject.New('model')
      model.transform:SetParent(hero.transform)
      model:AddComponent('MeshRenderer')
      ctrl = model:AddComponent('SkillCtrl')
      player = GameObject.New('player')
      player.transform:SetParent(hero.transform)
      director = player:AddComponent('PlayableDirector')
      director.playableAsset = asset
      binding = player:AddComponent('DirectorBinding')
      enemies = {}
      for i = 1, 2 do enemies[i] = GameObject.New('enemy' .. i):AddComponent('PlayerBone') end
    )"), "");
  }
  timeline::TimelineAsset* asset = nullptr;
};

TEST_F(SkillScriptTest, TargetsMuteAndProxies) {
  // Two enemies fill the first two proxies. The third proxy is switched off and the third track
  // muted, while track 2 stays audible.
  ASSERT_EQ(Run("ctrl:SetTargets(enemies) ctrl:RefreshTimelineMute(director)"), "");
  const EvalCase cases[] = {
      {"ctrl.targetNum", "2"},
      {"#ctrl.myTars", "3"},
      {"ctrl.myTars[1].gameObject.name", "tar1"},
      {"ctrl.myTars[3].gameObject.activeSelf", "false"},
      {"ctrl.myTars[2].gameObject.activeSelf", "true"},
      {"asset:GetOutputTracks()[3].muted", "true"},
      {"asset:GetOutputTracks()[2].muted", "false"},
      {"TargetBind", "nil"},
      {"ctrl.myTars[1] == hero.transform:GetChild(0):GetComponent('TargetBind')", "true"},
      {"ctrl.mainRender == model:GetComponent('MeshRenderer')", "true"},
      {"SkillCtrl.refColor == Shader.PropertyToID('_Color')", "true"},
      {"SkillCtrl.refHitRange == Shader.PropertyToID('_HitRange')", "true"},
      {"ctrl.showInView", "true"},
      {"PlayerBone.GetChild(hero.transform, 'model') == model.transform", "true"},
      {"PlayerBone.GetChild(hero.transform, 'nobody')", "nil"},
      {"DiceCtrl ~= nil and DirectorBinding ~= nil", "true"},
  };
  ExpectEvals(cases);

  // With a single target, track 2 must be muted as well, this time without an explicit
  // RefreshTimelineMute.
  ASSERT_EQ(Run("ctrl:TestTargets(enemies[1], nil, nil, nil, nil)"), "");
  EXPECT_EQ(Eval("asset:GetOutputTracks()[2].muted"), "true") << "refreshed through the players under the parent";
  EXPECT_EQ(RunError("ctrl:RefreshTimelineMute(nil)"), "RefreshTimelineMute: no timeline player");
  ASSERT_EQ(Run("ctrl:ClearTargets()"), "");
  EXPECT_EQ(Eval("ctrl.targetNum"), "0");
}

TEST_F(SkillScriptTest, PropertyBlockKeysAndEffects) {
  // The key may be a property id or a name. The three calls set different properties, and all the
  // values must be in the block read back, so a later call may not wipe out an earlier one.
  ASSERT_EQ(Run(R"(
    ctrl:SetPropertyBlock(SkillCtrl.refRimBias, 2)
    ctrl:SetPropertyBlock('_Glow', 4)
    ctrl:SetMainColor({ r = 1, g = 0.5, b = 0, a = 1 })
    block = MaterialPropertyBlock.New()
    ctrl.mainRender:GetPropertyBlock(block)
  )"), "");
  EXPECT_EQ(Eval("block:GetFloat('_RimBias')"), "2");
  EXPECT_EQ(Eval("block:GetFloat('_Glow')"), "4");
  EXPECT_EQ(Eval("block:GetColor('_Color').g"), "0.5");
  // The calls fail for different reasons: a key of the wrong type, a missing value, one argument
  // too many and a value that is not a number. They share one error text.
  for (const char* call : {"ctrl:SetPropertyBlock(true, 1)", "ctrl:SetPropertyBlock('_Glow')",
                           "ctrl:SetPropertyBlock(1, 2, 3)", "ctrl:SetPropertyBlock('_Glow', 'x')"})
    EXPECT_EQ(RunError(call), "invalid arguments to method: SkillCtrl.SetPropertyBlock") << call;
  // The model got a MeshRenderer but no material, so there is nothing to dissolve. The error names
  // the object.
  EXPECT_EQ(RunError("ctrl:TweenDissolve(1)"), "SkillCtrl model: the main renderer has no material");
}

TEST_F(SkillScriptTest, DirectorBindingLookUps) {
  const EvalCase cases[] = {
      {"binding:GetClips('nothing', 'hit')", "nil"},
      {"#binding:GetClips('hit1', 'none')", "0"},
      {"#binding:GetClips('hit1', 'hit')", "1"},
      {"binding:GetClip('hit2', 'hit') == binding:GetClips('hit2', 'hit')[1]", "true"},
      {"binding:GetClip('hit2', 'nope')", "nil"},
      {"DirectorBinding.BRAIN_TRACK_NAME", "Virtual Camera Track"},
  };
  ExpectEvals(cases);
  // The value does not go into the clip itself. The clip's director field carries the name anim1,
  // and the model is stored on the playable director under that name, where the next line finds
  // it.
  ASSERT_EQ(Run("binding:SetClipData('hit1', 'hit', 'director', model)"), "");
  EXPECT_EQ(Eval("director:GetReferenceValue('anim1') == model"), "true");
  EXPECT_EQ(RunError("binding:SetClipData('hit1', 'hit', 'missing', model)"), "ZVAnimatorState has no field missing");
  // A missing argument is an error, unlike a clip name that is not found, which gives nil.
  EXPECT_EQ(RunError("binding:GetClip('hit1')").find("wrong number of arguments"), 0u);
  ASSERT_EQ(Run("DirectorBinding.BRAIN_TRACK_NAME = 'Cams'"), "");
  EXPECT_EQ(Eval("DirectorBinding.BRAIN_TRACK_NAME"), "Cams");
  // The name is static and outlives the test, so the initial value is put back for the tests that
  // follow.
  ASSERT_EQ(Run("DirectorBinding.BRAIN_TRACK_NAME = 'Virtual Camera Track'"), "");
}

TEST_F(SkillScriptTest, TheDice) {
  // The Animator field is set by the script before the first PlayAnimation, which needs it.
  ASSERT_EQ(Run(R"(
    dice = GameObject.New('dice')
    d = dice:AddComponent('DiceCtrl')
    d.Animator = dice:AddComponent('Animator')
    d:PlayAnimation('roll3')
  )"), "");
  EXPECT_EQ(Eval("d.Animator == dice:GetComponent('Animator')"), "true");
  // Assigning nil empties the field, and the next call must then raise an error that names the
  // object.
  EXPECT_EQ(RunError("d.Animator = nil d:PlayAnimation('x')"), "DiceCtrl dice has no Animator");
}

}  // namespace
