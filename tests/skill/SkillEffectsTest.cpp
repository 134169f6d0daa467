// The material effects of SkillCtrl on the caster's main renderer, read back from its property block and
// material instance at the start, middle and end of each tween (default ease: out-quad, 0.75 at half
// time), and tweens that end with a destroyed renderer.
#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "skill/SkillCtrl.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using engine::Color;
using engine::MaterialPropertyBlock;
using skill::SkillCtrl;

// Gives the caster a renderer with a shared material and a property block that already holds a
// foreign value. Effects are then driven frame by frame and read back from the renderer, not from
// SkillCtrl, so the tests see what would be drawn.
class SkillEffectsTest : public SkillFixture {
 protected:
  void SetUp() override {
    SkillFixture::SetUp();
    material = engine::Resources::Create<engine::Material>(engine::Shader::Find("Skill/Body"));
    material->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
    model = engine::GameObject::Create("model");
    renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material);
    // A value of another writer, which every effect must keep.
    MaterialPropertyBlock other;
    other.SetFloat("_Other", 7);
    renderer->SetPropertyBlock(other);
    // Added after the renderer, because the search for the main renderer runs when the component
    // is created.
    ctrl = model->AddComponent<SkillCtrl>();
  }
  // Fetches the block anew on each call; a block kept from an earlier frame would not show later
  // changes.
  MaterialPropertyBlock Block() const {
    MaterialPropertyBlock b;
    renderer->GetPropertyBlock(b);
    return b;
  }
  float BlockFloat(int id) const { return Block().GetFloat(id); }
  Color BlockColor() const { return Block().GetColor(SkillCtrl::refColor); }

  engine::Material* material = nullptr;
  engine::GameObject* model = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  SkillCtrl* ctrl = nullptr;
};

TEST_F(SkillEffectsTest, AlphaFadesFromHalfToOneAndFromOneToAnyOther) {
  const struct {
    float to, from;
  } cases[] = {{1, 0.5f}, {0.3f, 1}};
  for (const auto& c : cases) {
    ctrl->TweenAlpha(c.to, 1);
    Frame(0.5);
    Color mid = BlockColor();
    // The start depends on the target: 0.5 for a fade to 1, otherwise 1. At half time that gives
    // 0.5 + 0.5 * 0.75 = 0.875 and 1 - 0.7 * 0.75 = 0.475.
    EXPECT_FLOAT_EQ(mid.a, c.from + (c.to - c.from) * 0.75f) << c.to;
    // The block has no colour before the first fade, so red and blue must be taken over from the
    // material.
    EXPECT_FLOAT_EQ(mid.r, 0.2f);
    EXPECT_FLOAT_EQ(mid.b, 0.6f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(BlockColor().a, c.to);
    EXPECT_FLOAT_EQ(BlockFloat(engine::Shader::PropertyToID("_Other")), 7) << "other values stay";
  }
}

TEST_F(SkillEffectsTest, ARimFlashGoesOutAndBackAndSwitchesOffAtTheEnd) {
  ctrl->TweenRimColor({1, 0, 0, 1}, 1);
  // The start values are written by the call itself, before a frame has passed.
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimBias), 3);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimEff), 1);
  EXPECT_EQ(Block().GetColor(SkillCtrl::refRimCol), (Color{1, 0, 0, 1}));
  Frame(0.25);
  // Each way takes half the duration. After 0.25 s the way out is half done, which the ease turns
  // into 0.75 of the path from 3 to 1: 1.5.
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimBias), 3 - 2 * 0.75f);
  Frame(0.25);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimBias), 1) << "half time: the far end";
  // A second flash overlaps the first, which still switches the effect off at its own end.
  ctrl->TweenRimColor({0, 1, 0, 1}, 1);
  // The first flash runs from 0 to 1 s and the second from 0.5 to 1.5 s, so this frame ends the
  // first in the middle of the second.
  Frame(0.5);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimEff), 0) << "the first flash ended";
  Frame(0.5);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimBias), 3);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refRimEff), 0);

  ctrl->showInView = false;
  ctrl->TweenRimColor({0, 0, 1, 1}, 1);
  // Still the green of the second flash: the hidden call returned before writing its blue.
  EXPECT_EQ(Block().GetColor(SkillCtrl::refRimCol), (Color{0, 1, 0, 1})) << "hidden from view: no flash";
}

TEST_F(SkillEffectsTest, TintTweensFromTheBlocksColourAndSetsAtOnce) {
  ctrl->SetMainColor({0, 0, 0, 1});
  EXPECT_EQ(BlockColor(), (Color{0, 0, 0, 1}));
  ctrl->TweenMainColor({1, 1, 1, 1}, 2);
  Frame(1);
  // Starts from the black just set in the block; the material's green of 0.4 would give 0.85 here
  // instead.
  EXPECT_FLOAT_EQ(BlockColor().g, 0.75f);
  Frame(1);
  EXPECT_EQ(BlockColor(), (Color{1, 1, 1, 1}));
}

TEST_F(SkillEffectsTest, DissolveAndHitWorkOnTheMaterialInstanceAndACallOfNoTimeEndsThem) {
  ctrl->TweenDissolve(1);
  // Asking for material() gives the renderer its own instance, the one the dissolve changes, so
  // other users of the shared material are not affected.
  engine::Material* instance = renderer->material();
  ASSERT_NE(instance, material);
  EXPECT_TRUE(instance->IsKeywordEnabled(SkillCtrl::kClipKeyword));
  EXPECT_FALSE(material->IsKeywordEnabled(SkillCtrl::kClipKeyword)) << "the shared material is left alone";
  Frame(0.5);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refClip), 0.75f);
  // A call of no time first completes the running tween, which leaves the value at 1, and then
  // switches the keyword off. It is the keyword that ends the dissolve, not the value.
  ctrl->TweenDissolve(0);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refClip), 1) << "the running dissolve is completed";
  EXPECT_FALSE(instance->IsKeywordEnabled(SkillCtrl::kClipKeyword));
  ctrl->TweenDissolve(1);
  Frames(60);
  EXPECT_TRUE(instance->IsKeywordEnabled(SkillCtrl::kClipKeyword)) << "on after the tween ends";

  ctrl->HitEffect(1);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 1);
  Frame(0.5);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 0.25f);
  Frame(0.75);
  // 1.25 s after the start the second cycle is a quarter done. Out-quad at 0.25 is 1 - 0.75 * 0.75
  // = 0.4375, so the value is 1 - 0.4375 = 0.5625.
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 0.5625f) << "the second cycle restarts from 1";
  ctrl->HitEffect(1);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 1) << "the old tween completed, the new one started";
  ctrl->HitEffect(0);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 0);
  // The hit tween repeats, so half a second more shows that it was really ended and does not write
  // over the 0.
  Frame(0.5);
  EXPECT_FLOAT_EQ(instance->GetFloat(SkillCtrl::refHitRange), 0);
}

TEST_F(SkillEffectsTest, ADestroyedRendererEndsItsTweens) {
  ctrl->TweenAlpha(0, 1);
  ctrl->TweenRimColor({1, 1, 1, 1}, 1);
  ctrl->TweenMainColor({1, 0, 0, 1}, 1);
  ctrl->TweenDissolve(1);
  ctrl->HitEffect(1);
  Frame(0.25);
  // One tween per call: the flash counts once despite its two ways, and the fade and the tint run
  // side by side on the same colour.
  EXPECT_EQ(tween::Tweens::ActiveCount(), 5);
  // Just the renderer goes; SkillCtrl lives on, so the tweens must notice the loss themselves at
  // their next step.
  engine::Object::DestroyImmediate(renderer);
  Frame(0.25);
  EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
  EXPECT_THROW(ctrl->TweenAlpha(1, 1), std::logic_error) << "no main renderer any more";
}

TEST_F(SkillEffectsTest, PropertiesMaterialsShadowAndSortingLayer) {
  ctrl->SetPropertyBlock(SkillCtrl::refHitRange, 0.5f);
  // The same call takes a property by id or by name.
  ctrl->SetPropertyBlock("_Glow", 2);
  EXPECT_FLOAT_EQ(BlockFloat(SkillCtrl::refHitRange), 0.5f);
  EXPECT_FLOAT_EQ(BlockFloat(engine::Shader::PropertyToID("_Glow")), 2);

  ctrl->RevertMat();
  EXPECT_EQ(renderer->sharedMaterial(), material) << "nothing saved yet";
  auto* frozen = engine::Resources::Create<engine::Material>(engine::Shader::Find("Skill/Frozen"));
  auto* stone = engine::Resources::Create<engine::Material>(engine::Shader::Find("Skill/Stone"));
  ctrl->RepleaceMat(frozen);
  // A second replacement must not save "frozen" over the original, or the revert below would
  // return to the wrong material.
  ctrl->RepleaceMat(stone);
  EXPECT_EQ(renderer->sharedMaterial(), stone);
  ctrl->RevertMat();
  EXPECT_EQ(renderer->sharedMaterial(), material) << "the first material is the one saved";
  // A new round after a revert has to save and restore the original again.
  ctrl->RepleaceMat(frozen);
  ctrl->RevertMat();
  EXPECT_EQ(renderer->sharedMaterial(), material);

  ctrl->SetShadowVisible(false);  // no shadow: nothing
  ctrl->SetSortingLayer(3);
  EXPECT_EQ(renderer->sortingLayerID(), 3);
  auto* shadow = engine::GameObject::Create("shadow", model->transform());
  auto* shadowRenderer = shadow->AddComponent<engine::MeshRenderer>();
  // The shadow was created after the component, so Init has to run again; it fills the empty
  // shadow references and keeps the renderer already found.
  ctrl->Init();
  ctrl->SetShadowVisible(false);
  EXPECT_FALSE(shadow->activeSelf());
  ctrl->SetShadowVisible(true);
  EXPECT_TRUE(shadow->activeSelf());
  ctrl->SetSortingLayer(5);
  EXPECT_EQ(shadowRenderer->sortingLayerID(), 5);
  EXPECT_EQ(renderer->sortingLayerID(), 5);
}

}  // namespace
}  // namespace skill_test
