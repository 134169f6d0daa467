// The effect-spawning track against a catalog whose loads complete late: the preload window, seeking
// back out of it, a negative preload time, a graph destroyed while a load is pending, and loads that fail.
#include <memory>

#include "skill/SpwanVFX.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using skill::SpwanVFXBehaviour;

class SpwanVFXTest : public SkillFixture {
 protected:
  void SetUp() override {
    SkillFixture::SetUp();
    parent = engine::GameObject::Create("anchor");
    // The key "anchor" must match the exposedName that EffectTrack gives its clip, since the
    // behaviour's parent is resolved through it. The base SetUp has to run first because it
    // creates the director.
    director->SetReferenceValue("anchor", parent->transform());
  }
  // A clip from 2.0 s to 3.0 s spawning `vfx` under the anchor.
  skill::SpwanVFXTrack& EffectTrack(const std::string& vfx) {
    auto& track = asset->CreateTrack<skill::SpwanVFXTrack>("fx");
    auto& clip = track.CreateClip<skill::SpwanVFXClip>(2.0, 1.0, "boom");
    clip.parent.exposedName = "anchor";
    clip.vfx = vfx;
    return track;
  }
  // The tests put nothing else under the anchor, so this counts effect instances.
  int Children() const { return parent->transform()->childCount(); }

  engine::GameObject* parent = nullptr;
};

TEST_F(SpwanVFXTest, TheEffectLoadsAheadHiddenShowsDuringTheClipAndGoesAfter) {
  auto& track = EffectTrack("late/boom");
  // Time 1.6 lies before the preload window and 1.75 inside it; with the clip starting at 2.0, the
  // default preload time is therefore between 0.25 s and 0.4 s.
  EvaluateAt(1.6);
  SpwanVFXBehaviour* b = Behaviour<SpwanVFXBehaviour>(track);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->parent.Get(), parent->transform());
  EXPECT_FALSE(b->m_preparing) << "nothing loads before the window";
  EXPECT_EQ(Children(), 0);

  EvaluateAt(1.75);
  EXPECT_TRUE(b->m_preparing) << "the load starts inside the window";
  EXPECT_FALSE(b->m_vfx);
  // Engine frames complete the load while the director's time stays at 1.75, so the instance
  // arrives before the clip starts.
  Frames(kDelayFrames);
  ASSERT_TRUE(b->m_vfx) << "the delayed load arrived";
  EXPECT_FALSE(b->m_preparing);
  engine::GameObject* fx = b->m_vfx.Get();
  EXPECT_EQ(fx->transform()->parent(), parent->transform());
  EXPECT_FALSE(fx->activeSelf()) << "hidden until the clip starts";
  EXPECT_EQ(b->m_parSys.size(), 2u) << "inactive particle systems included";

  EvaluateAt(1.9);
  EXPECT_FALSE(fx->activeSelf());
  EvaluateAt(2.0);
  EXPECT_TRUE(fx->activeSelf()) << "shown from the clip's start";
  EvaluateAt(2.99);
  EXPECT_TRUE(fx->activeSelf());
  EvaluateAt(3.0);
  EXPECT_FALSE(b->m_vfx) << "released at the clip's end";
  Frame();
  EXPECT_EQ(Children(), 0);
  EXPECT_EQ(catalog::Catalog::LoadedBundleCount(), 0u) << "nothing stays loaded";
}

TEST_F(SpwanVFXTest, SeekingBackOutOfTheWindowReleasesAndPlayingOnLoadsAgain) {
  auto& track = EffectTrack("fx/boom");
  EvaluateAt(2.5);
  SpwanVFXBehaviour* b = Behaviour<SpwanVFXBehaviour>(track);
  ASSERT_TRUE(b->m_vfx) << "a local template arrives within the call";
  // The id is kept rather than the pointer, because the first instance has been released by the
  // time the second is compared with it.
  const int64_t first = b->m_vfx->GetInstanceID();
  EXPECT_FALSE(b->m_vfx->activeSelf()) << "an arriving instance is hidden";
  EvaluateAt(2.6);
  EXPECT_TRUE(b->m_vfx->activeSelf()) << "and shown at the clip's next frame";
  EvaluateAt(1.65);
  EXPECT_FALSE(b->m_vfx) << "back before the window the effect goes";
  EvaluateAt(1.8);
  ASSERT_TRUE(b->m_vfx);
  EXPECT_NE(b->m_vfx->GetInstanceID(), first);
  EXPECT_FALSE(b->m_vfx->activeSelf());
}

TEST_F(SpwanVFXTest, ANegativePreloadTimeCountsAsNone) {
  auto& track = EffectTrack("fx/boom");
  // Evaluating at 0 gives the graph a behaviour whose preloadTime can be changed well before any
  // load is due.
  EvaluateAt(0);
  SpwanVFXBehaviour* b = Behaviour<SpwanVFXBehaviour>(track);
  // If -1 were used as it stands, the window would open at 2.0 + 1 = 3.0 and the load expected at
  // 2.01 would not come. Taken as 0, it opens just after 2.0.
  b->preloadTime = -1;
  EvaluateAt(1.99);
  EXPECT_FALSE(b->m_vfx);
  EvaluateAt(2.0);
  EXPECT_FALSE(b->m_vfx) << "only after the clip's start";
  EvaluateAt(2.01);
  EXPECT_TRUE(b->m_vfx);
}

TEST_F(SpwanVFXTest, AGraphDestroyedWithALoadPendingReleasesTheInstanceWhenItArrives) {
  auto& track = EffectTrack("late/boom");
  director->Play();
  EvaluateAt(1.8);
  // The test holds only a weak pointer, since a shared one would itself keep the behaviour alive
  // and expired() could not show when the pending load lets go of it.
  std::weak_ptr<SpwanVFXBehaviour> b =
      std::static_pointer_cast<SpwanVFXBehaviour>(Behaviour<SpwanVFXBehaviour>(track)->shared_from_this());
  ASSERT_TRUE(b.lock()->m_preparing);
  director->Stop();
  EXPECT_FALSE(b.expired()) << "the pending load keeps its behaviour";
  EXPECT_TRUE(b.lock()->m_destroy);
  Frames(kDelayFrames);
  EXPECT_TRUE(b.expired()) << "let go once the load arrived";
  Frame();
  EXPECT_EQ(Children(), 0) << "the instance was released as it arrived";
  EXPECT_EQ(catalog::Catalog::LoadedBundleCount(), 0u);
}

TEST_F(SpwanVFXTest, AFailedLoadEndsPreparingAndIsAskedForAgainOnlyAfterTheWindow) {
  // The catalog has no such address, so the load fails within the evaluation and m_preparing is
  // already false when it returns.
  auto& track = EffectTrack("fx/missing");
  EvaluateAt(1.8);
  SpwanVFXBehaviour* b = Behaviour<SpwanVFXBehaviour>(track);
  EXPECT_FALSE(b->m_preparing);
  EXPECT_FALSE(b->m_vfx);
  EXPECT_EQ(log.Count("SpwanVFX: cannot instantiate the effect \"fx/missing\""), 1u);
  EvaluateAt(2.2);
  EvaluateAt(2.4);
  EXPECT_EQ(log.Count("SpwanVFX: cannot instantiate"), 1u) << "not asked again inside the window";
  // Time 3.5 is past the clip's end at 3.0 and so leaves the window; the seek back to 2.5 enters
  // it anew, which allows the second request.
  EvaluateAt(3.5);
  EvaluateAt(2.5);
  EXPECT_EQ(log.Count("SpwanVFX: cannot instantiate"), 2u) << "asked again after leaving the window";
}

}  // namespace
}  // namespace skill_test
