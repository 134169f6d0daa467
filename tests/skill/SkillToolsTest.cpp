// The two tools without binding: the test harness's set-up order (bones, mute flags, play) and the
// designer tool's key times, rounded half-to-even at two decimals.
#include <stdexcept>
#include <string>

#include "skill/SkillCtrl.h"
#include "skill/SkillKey.h"
#include "skill/SkillTools.h"
#include "skill/TargetBind.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using engine::GameObject;

TEST(KeyTime, RoundsHalfToEvenAtTwoDecimals) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.125, "0.12"}, {0.375, "0.38"}, {1.5, "1.5"}, {2, "2"}, {0, "0"},
               {0.004, "0"},    {3.14159, "3.14"}, {0.625, "0.62"}};
  for (const auto& c : cases) EXPECT_EQ(skill::SkillHelper::KeyTime(c.seconds), c.text) << c.seconds;
}

class SkillToolsTest : public SkillFixture {};

TEST_F(SkillToolsTest, PrintKeyFrameLogsTheDurationAndTheAttackAndCastStarts) {
  auto& keys = asset->CreateTrack<skill::SkillKeyTrack>("keys");
  keys.CreateClip<skill::SkillKeyClip>(0.125, 0.1).evType = skill::EvType::ATK;
  keys.CreateClip<skill::SkillKeyClip>(0.5, 0.1).evType = skill::EvType::CAST;
  keys.CreateClip<skill::SkillKeyClip>(1.375, 0.1).evType = skill::EvType::ATK;
  // This track holds no keys, yet its clip ends last, at 2.125, well after the last key clip's end
  // at 1.6. The expected duration of 2.12 thus covers every kind of track, with 212.5 hundredths
  // rounded to the even 212.
  asset->CreateTrack<timeline::PlayableTrack>("other").CreateClip<timeline::ClipAsset>(0, 2.125);
  asset->CreateTrack<skill::SkillKeyTrack>("more").CreateClip<skill::SkillKeyClip>(1.5, 0.1).evType = skill::EvType::CAST;
  owner->AddComponent<skill::SkillHelper>()->PrintKeyFrame();
  // Starts are gathered over both key tracks: the cast at 1.5 comes from "more". The whole list of
  // Info texts is compared, so an extra line would fail too.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"技能时长：2.12", "攻击帧：{0.12,1.38}", "施法帧：0.5,1.5"}));
  // This object has no PlayableDirector to read a timeline from.
  EXPECT_THROW(GameObject::Create("bare")->AddComponent<skill::SkillHelper>()->PrintKeyFrame(), std::logic_error);
}

TEST_F(SkillToolsTest, TheHarnessSetsTargetsRefreshesAndPlaysTheNamedSkill) {
  // The caster holds its proxies, its model and the players "skill_01" and "attack_01".
  GameObject* caster = GameObject::Create("caster");
  for (int i = 0; i < 2; ++i) GameObject::Create("tar", caster->transform())->AddComponent<skill::TargetBind>();
  GameObject* model = GameObject::Create("model", caster->transform());
  auto* ctrl = model->AddComponent<skill::SkillCtrl>();
  owner->SetName("skill_01");
  owner->transform()->SetParent(model->transform());
  auto& g = asset->CreateTrack<timeline::GroupTrack>("target2");
  auto& hit = asset->CreateTrack<timeline::PlayableTrack>("hit", &g);
  hit.CreateClip<timeline::ClipAsset>(0, 1);
  auto* attack = GameObject::Create("attack_01", model->transform())->AddComponent<timeline::PlayableDirector>();
  // Both players share one asset, so only their own states tell which of them was started.
  attack->SetPlayableAsset(asset);

  GameObject* withBone = GameObject::Create("enemy");
  // The bone sits on a child, not on the target itself, so finding it takes a search below the
  // target.
  auto* bone = GameObject::Create("rig", withBone->transform())->AddComponent<skill::PlayerBone>();
  auto* harness = GameObject::Create("buttons")->AddComponent<skill::SkillManager>([&](skill::SkillManager& m) {
    m.caster = model;
    m.targets = {withBone, GameObject::Create("no bones")};
  });
  harness->skill1();
  EXPECT_EQ(ctrl->targetNum, 2) << "a target without bones still counts";
  EXPECT_EQ(ctrl->myTars[0]->bone.Get(), bone);
  EXPECT_EQ(ctrl->myTars[1]->bone.Get(), nullptr);
  EXPECT_FALSE(hit.muted());
  EXPECT_EQ(harness->curskill.Get(), director);
  EXPECT_EQ(director->state(), timeline::PlayState::Playing);
  EXPECT_EQ(attack->state(), timeline::PlayState::Stopped);
  harness->Stop();
  EXPECT_EQ(director->state(), timeline::PlayState::Stopped);

  // With one target left, a refresh inside other() would bring targetNum down to 1; the 2 expected
  // below shows that none took place.
  harness->targets.resize(1);
  harness->otherskill = attack;
  harness->other();
  EXPECT_EQ(ctrl->targetNum, 2) << "other leaves the targets";
  EXPECT_EQ(attack->state(), timeline::PlayState::Playing);

  harness->caster = nullptr;
  EXPECT_THROW(harness->skill2(), std::logic_error);
}

}  // namespace
}  // namespace skill_test
