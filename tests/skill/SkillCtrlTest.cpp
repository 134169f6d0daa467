// The caster's side of a skill: target slots and proxies, mute flags by target group and view track, the
// post-playback state of activation tracks, the fan preview, proxies following their bones, the child
// search, and a caster without a parent (no proxies, no players, Init goes on).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rig/CameraTrack.h"
#include "skill/PlayerBone.h"
#include "skill/SkillCtrl.h"
#include "skill/TargetBind.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using skill::PlayerBone;
using skill::SkillCtrl;
using skill::TargetBind;

// A hero: the root "hero" holds the model (SkillCtrl, a mesh renderer, a "shadow" below), four proxies
// with bodies, and the fixture's player.
class SkillCtrlTest : public SkillFixture {
 protected:
  // Builds the hierarchy before SkillCtrl is added, because adding it already runs the search for
  // proxies, renderers and shadow. Children created afterwards need another Init.
  void SetUp() override {
    SkillFixture::SetUp();
    hero = GameObject::Create("hero");
    for (int i = 0; i < 4; ++i) {
      GameObject* proxy = GameObject::Create("tar" + std::to_string(i), hero->transform());
      GameObject* body = GameObject::Create("body", proxy->transform());
      proxies.push_back(proxy->AddComponent<TargetBind>([&](TargetBind& t) { t.body = body->transform(); }));
    }
    // The player must be below the hero: SkillCtrl looks for players and proxies from its parent,
    // not from its own object.
    owner->transform()->SetParent(hero->transform());
    model = GameObject::Create("model", hero->transform());
    GameObject* shadow = GameObject::Create("shadow", model->transform());
    // Created before the model's own renderer, so the main renderer must be chosen by its place in
    // the hierarchy and not by age.
    shadowRenderer = shadow->AddComponent<engine::MeshRenderer>();
    renderer = model->AddComponent<engine::MeshRenderer>();
    ctrl = model->AddComponent<SkillCtrl>();
  }

  // A character with its bones: the object at `at`, its spine one unit up.
  PlayerBone* Character(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    GameObject* spine = GameObject::Create("spine", go->transform());
    // The spine is one unit above the root, so a proxy's body and the proxy itself must end at
    // different heights.
    spine->transform()->SetLocalPosition({0, 1, 0});
    return go->AddComponent<PlayerBone>([&](PlayerBone& b) { b.spine = spine->transform(); });
  }
  std::vector<PlayerBone*> Characters(int n) {
    std::vector<PlayerBone*> out;
    // Character i stands at x = i, so no two share a position.
    for (int i = 0; i < n; ++i) out.push_back(Character("enemy" + std::to_string(i), {float(i), 0, 10}));
    return out;
  }

  GameObject* hero = nullptr;
  GameObject* model = nullptr;
  std::vector<TargetBind*> proxies;
  engine::MeshRenderer* renderer = nullptr;
  engine::MeshRenderer* shadowRenderer = nullptr;
  SkillCtrl* ctrl = nullptr;
};

TEST_F(SkillCtrlTest, InitFindsTheProxiesRenderersAndShadowAndKeepsWhatIsSet) {
  ASSERT_EQ(ctrl->myTars.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ctrl->myTars[i].Get(), proxies[i]) << "hierarchy order";
  EXPECT_EQ(ctrl->mainRender.Get(), renderer) << "the first mesh renderer, depth first, is the model's own";
  EXPECT_EQ(ctrl->modelShadow.Get(), shadowRenderer->transform());
  EXPECT_EQ(ctrl->modelShadowRender.Get(), shadowRenderer);

  auto* other = GameObject::Create("other", model->transform())->AddComponent<engine::MeshRenderer>();
  ctrl->mainRender = other;
  // One entry is enough for the list to count as filled. Init must not bring it back to four,
  // although four proxies are still in the hierarchy.
  ctrl->myTars.resize(1);
  ctrl->Init();
  EXPECT_EQ(ctrl->mainRender.Get(), other) << "filled references are never replaced";
  EXPECT_EQ(ctrl->myTars.size(), 1u);
}

TEST_F(SkillCtrlTest, TargetsFillTheSlotsInOrderAndIdleTheRest) {
  const struct {
    int targets;
    int activeProxies;
  } cases[] = {{2, 2}, {6, 4}, {0, 0}, {4, 4}};
  // The rows run on one caster in this order, so the proxies go from two to four, to none and back
  // to four. State left over from an earlier row would show.
  for (const auto& c : cases) {
    auto bones = Characters(c.targets);
    ctrl->SetTargets(bones);
    // The count is kept as given, even for 6 targets on 4 proxies. Muting compares group numbers
    // with this count, not with the number of active proxies.
    EXPECT_EQ(ctrl->targetNum, c.targets);
    for (int i = 0; i < 4; ++i) {
      const bool used = i < c.activeProxies;
      EXPECT_EQ(proxies[i]->gameObject()->activeSelf(), used) << c.targets << " targets, proxy " << i;
      // An idle proxy must also drop its bone. The condition keeps i inside the list, which has
      // fewer than four entries in some rows.
      EXPECT_EQ(proxies[i]->bone.Get(), used ? bones[i] : nullptr) << c.targets << " targets, proxy " << i;
    }
  }
  ctrl->SetTargets(Characters(3));
  ctrl->ClearTargets();
  EXPECT_EQ(ctrl->targetNum, 0);
  EXPECT_FALSE(proxies[0]->gameObject()->activeSelf());
}

TEST_F(SkillCtrlTest, AProxyFollowsItsBoneAndAMissingBodyFailsEachFrame) {
  auto bones = Characters(2);
  ctrl->SetTargets(bones);
  // Moved after SetTargets, so the new position can reach the proxy just through its update in the
  // next frame.
  bones[1]->transform()->SetPosition({5, 0, 7});
  Frame();
  EXPECT_EQ(proxies[1]->transform()->position(), (Vector3{5, 0, 7}));
  EXPECT_EQ(proxies[1]->body->position(), (Vector3{5, 1, 7})) << "the body stands at the spine";

  proxies[0]->body = nullptr;
  // Three frames give three log lines: the failing proxy stays enabled and reports its error again
  // each time.
  Frames(3);
  EXPECT_EQ(log.Count("the proxy's body and the bone's spine must both be set"), 3u);
  EXPECT_EQ(proxies[1]->body->position(), (Vector3{5, 1, 7})) << "the other proxies go on";
}

TEST_F(SkillCtrlTest, ThePreviewFansTheProxiesOutInFrontOfTheCaster) {
  // A fifth proxy completes the second pair of the fan. It has no body, which placing the preview
  // does not need.
  GameObject::Create("tar4", hero->transform())->AddComponent<TargetBind>();
  // Init fills the list just when it is empty, so the four entries found at creation have to go
  // first.
  ctrl->myTars.clear();
  ctrl->Init();
  ASSERT_EQ(ctrl->myTars.size(), 5u);
  // The caster is moved off the origin so that a fan placed around the origin, and not around the
  // caster, would fail.
  model->transform()->SetPosition({10, 0, 0});
  ctrl->PreviewTargetPos(3, 1.5f);
  // Index 0 stands in the middle, odd indices go to the left and even ones to the right, one
  // spacing further out per pair. With 1.5, index 3 is in the second pair on the left: -2 * 1.5 =
  // -3.
  const float xs[] = {0, -1.5f, 1.5f, -3, 3};
  for (int i = 0; i < 5; ++i) {
    Vector3 p = ctrl->myTars[i]->transform()->position();
    EXPECT_NEAR(p.x, 10 + xs[i], 1e-5) << i;
    EXPECT_NEAR(p.z, 3, 1e-5) << i;
  }
  // Turned half round, the fan is behind and mirrored.
  model->transform()->SetEulerAngles({0, 180, 0});
  ctrl->PreviewTargetPos(3, 1.5f);
  // The offset (-1.5, 3) turned by 180 degrees is (1.5, -3). Added to the caster at x = 10, it
  // gives x = 11.5 and z = -3.
  EXPECT_NEAR(ctrl->myTars[1]->transform()->position().x, 11.5f, 1e-4);
  EXPECT_NEAR(ctrl->myTars[1]->transform()->position().z, -3, 1e-4);
}

class MuteTest : public SkillCtrlTest {
 protected:
  // Tracks in groups "target1" ... "target4", one more in "target0", a view track and a plain track
  // outside the groups.
  void SetUp() override {
    SkillCtrlTest::SetUp();
    // Each group holds a plain track and an activation track, so muting by target count and muting
    // by view can be told apart within one group. The loop starts at 0 because group 0 is exempt
    // from the count.
    for (int k = 0; k <= 4; ++k) {
      auto& g = asset->CreateTrack<timeline::GroupTrack>("target" + std::to_string(k));
      slots.push_back(&asset->CreateTrack<timeline::PlayableTrack>("hit" + std::to_string(k), &g));
      slotViews.push_back(&asset->CreateTrack<timeline::ActivationTrack>("fx" + std::to_string(k), &g));
    }
    camera = &asset->CreateTrack<rig::CameraTrack>();
    control = &asset->CreateTrack<timeline::ControlTrack>("control");
    plain = &asset->CreateTrack<timeline::PlayableTrack>("plain");
  }
  // The position in the result is the group's number, so a list that is true from index 3 on means
  // that groups 3 and 4 are muted.
  std::vector<bool> SlotFlags() const {
    std::vector<bool> out;
    for (auto* t : slots) out.push_back(t->muted());
    return out;
  }
  std::vector<timeline::TrackAsset*> slots, slotViews;
  timeline::TrackAsset *camera = nullptr, *control = nullptr, *plain = nullptr;
};

TEST_F(MuteTest, TargetGroupsAboveTheCountAreMutedAndSlotZeroNever) {
  ctrl->SetTargets(Characters(2));
  // Set by hand before the refresh, to show that a refresh does not clear the flags of tracks it
  // has no rule for.
  plain->SetMuted(true);
  ctrl->RefreshTimelineMute(director);
  // With two targets, group k is muted when k > 2.
  EXPECT_EQ(SlotFlags(), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_TRUE(plain->muted()) << "a plain track outside the groups keeps its flag";
  EXPECT_FALSE(camera->muted());

  ctrl->SetTargets(Characters(4));
  ctrl->RefreshTimelineMute(director);
  EXPECT_EQ(SlotFlags(), (std::vector<bool>(5, false))) << "tracks that no longer qualify are unmuted";

  // A second player of the same asset sees the flags of one refresh.
  auto* second = GameObject::Create("second", hero->transform())->AddComponent<timeline::PlayableDirector>();
  second->SetPlayableAsset(asset);
  ctrl->SetTargets(Characters(1));
  ctrl->RefreshTimelineMute(second);
  // Mute flags belong to the asset, so refreshing the second player changes what the first one
  // sees. Groups are not outputs, and each adds two tracks, so the plain track of group k is at
  // index 2 * k. With one target, those with k > 1 are muted.
  for (size_t k = 0; k < slots.size(); ++k) EXPECT_EQ(director->playableAsset()->outputTracks()[2 * k]->muted(), k > 1);
}

TEST_F(MuteTest, HiddenViewTracksAreMutedWhereverTheyAre) {
  // With four targets no group is above the count, so each muted track below is muted by the view
  // flag.
  ctrl->SetTargets(Characters(4));
  ctrl->showInView = false;
  ctrl->RefreshTimelineMute(director);
  // Includes the view track of group 0, whose exemption covers the target count but not hiding
  // from view.
  for (auto* t : slotViews) EXPECT_TRUE(t->muted()) << t->GetName();
  EXPECT_TRUE(camera->muted());
  EXPECT_TRUE(control->muted());
  EXPECT_EQ(SlotFlags(), (std::vector<bool>(5, false)));
  EXPECT_FALSE(plain->muted());
  ctrl->showInView = true;
  ctrl->RefreshTimelineMute(director);
  EXPECT_FALSE(camera->muted());
  EXPECT_FALSE(slotViews[3]->muted());
}

TEST(TargetSlot, GroupNames) {
  const struct {
    const char* name;
    std::optional<int32_t> slot;
    bool bad;
  } cases[] = {
      {"target3", 3, false},        {"target0", 0, false},     {"target+2", 2, false},
      {"target-1", -1, false},      {"target007", 7, false},   {"target2147483647", 2147483647, false},
      {"target-2147483648", INT32_MIN, false},
      {"Target1", std::nullopt, false}, {"fx", std::nullopt, false},
      {"target", std::nullopt, true},   {"target1x", std::nullopt, true}, {"target 1", std::nullopt, true},
      {"target+", std::nullopt, true},  {"target2147483648", std::nullopt, true},
      {"target99999999999999999999", std::nullopt, true}, {"target١", std::nullopt, true},
  };
  // Three outcomes are told apart: a number after the exact lower-case prefix gives the slot, a
  // name without the prefix gives no slot, and the prefix with anything else after it throws. A
  // sign and leading zeros are accepted. The whole rest must be ASCII digits within 32 bits, so
  // 2147483647 passes and 2147483648 does not.
  for (const auto& c : cases) {
    if (c.bad) {
      try {
        SkillCtrl::TargetSlot(c.name);
        ADD_FAILURE() << c.name << " was taken";
      } catch (const std::invalid_argument& e) {
        // The message ends with the full group name, so the offending group can be found in the
        // timeline.
        EXPECT_EQ(std::string(e.what()), std::string("bad target group name: ") + c.name);
      }
    } else {
      EXPECT_EQ(SkillCtrl::TargetSlot(c.name), c.slot) << c.name;
    }
  }
}

TEST_F(MuteTest, ABadGroupNameFailsAfterTheTracksBeforeIt) {
  // The "2" is not taken on its own: the "b" after it makes the whole name invalid.
  auto& bad = asset->CreateTrack<timeline::GroupTrack>("target2b");
  auto& late = asset->CreateTrack<timeline::PlayableTrack>("late", &bad);
  auto& after = asset->CreateTrack<timeline::GroupTrack>("target9");
  // With one target this track would be muted as part of group 9, so its clear flag below shows
  // that the refresh stopped at the bad group.
  auto& never = asset->CreateTrack<timeline::PlayableTrack>("never", &after);
  ctrl->SetTargets(Characters(1));
  EXPECT_THROW(ctrl->RefreshTimelineMute(director), std::invalid_argument);
  // Tracks are changed one by one as they are visited, with no check of the names beforehand and
  // no undo. After the exception the asset holds a mix of new and old flags.
  EXPECT_EQ(SlotFlags(), (std::vector<bool>{false, false, true, true, true})) << "the tracks before it changed";
  EXPECT_FALSE(late.muted());
  EXPECT_FALSE(never.muted());
}

TEST_F(SkillCtrlTest, RefreshWithoutAPlayerOrTimelineIsAnError) {
  // A missing player and a player without a timeline raise the same exception type, and the caller
  // has to rule out both.
  EXPECT_THROW(ctrl->RefreshTimelineMute(nullptr), std::invalid_argument);
  auto* empty = GameObject::Create("empty")->AddComponent<timeline::PlayableDirector>();
  EXPECT_THROW(ctrl->RefreshTimelineMute(empty), std::invalid_argument);
}

TEST_F(SkillCtrlTest, TestTargetsRefreshesEveryPlayerWithATimelineAndSkipsTheOthers) {
  // Stands between the fixture's player and "late" in the hierarchy, so a loop that stopped here
  // instead of going on would leave the second asset unchanged.
  GameObject::Create("empty", hero->transform())->AddComponent<timeline::PlayableDirector>();
  auto& g = asset->CreateTrack<timeline::GroupTrack>("target2");
  auto& hit = asset->CreateTrack<timeline::PlayableTrack>("hit", &g);
  auto* other = engine::Resources::Create<timeline::TimelineAsset>("other");
  auto& og = other->CreateTrack<timeline::GroupTrack>("target3");
  auto& ohit = other->CreateTrack<timeline::PlayableTrack>("hit", &og);
  GameObject::Create("late", hero->transform())->AddComponent<timeline::PlayableDirector>()->SetPlayableAsset(other);
  auto bones = Characters(2);
  // Null arguments are not counted. One target remains, so both group 2 and group 3 are above the
  // count.
  ctrl->TestTargets(bones[0], nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(hit.muted());
  EXPECT_TRUE(ohit.muted()) << "the player after the one without a timeline is reached";
}

TEST_F(SkillCtrlTest, ActivationTracksEndInactiveAndABareTargetGroupIsLogged) {
  auto& bare = asset->CreateTrack<timeline::GroupTrack>("target");
  auto& a1 = asset->CreateTrack<timeline::ActivationTrack>("a1", &bare);
  asset->CreateTrack<timeline::PlayableTrack>("p1", &bare);
  auto& a2 = asset->CreateTrack<timeline::ActivationTrack>("a2");
  GameObject::Create("empty", hero->transform())->AddComponent<timeline::PlayableDirector>();
  ctrl->SetActiveTrackPost();
  EXPECT_EQ(a1.postPlaybackState, timeline::PostPlaybackState::Inactive);
  EXPECT_EQ(a2.postPlaybackState, timeline::PostPlaybackState::Inactive);
  // Both tracks of the group are reported, the plain one too, while "a2" outside it adds nothing.
  // Unlike a refresh of the mute flags, this pass logs the bare name and goes on, so a1 still gets
  // its state.
  EXPECT_EQ(log.Count("error group name is target, should be target1"), 2u) << "once per track in the group";
}

TEST_F(SkillCtrlTest, ACasterWithoutAParentHasNoProxiesAndNoPlayers) {
  auto* lone = GameObject::Create("lone");
  auto* lr = lone->AddComponent<engine::MeshRenderer>();
  auto* alone = lone->AddComponent<SkillCtrl>();
  EXPECT_TRUE(alone->myTars.empty());
  EXPECT_EQ(alone->mainRender.Get(), lr) << "Init goes on past the proxies";
  auto* bone = Character("enemy", {});
  // The target is counted although there is no proxy to show it and no player to refresh.
  alone->TestTargets(bone, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(alone->targetNum, 1);
  alone->SetActiveTrackPost();
  EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(SkillCtrlTest, AProxyThatIsGoneIsAnErrorAndNothingChanges) {
  // Destroying the object leaves its entry in the caster's list, now pointing to nothing.
  engine::Object::DestroyImmediate(proxies[2]->gameObject());
  EXPECT_THROW(ctrl->SetTargets(Characters(1)), std::logic_error);
  // The dead proxy is at index 2, but count and first proxy are as before: the list is checked
  // before the first change, so a failed call leaves no half-filled slots.
  EXPECT_EQ(ctrl->targetNum, 0);
  EXPECT_TRUE(proxies[0]->gameObject()->activeSelf());
  EXPECT_THROW(ctrl->PreviewTargetPos(1, 1), std::logic_error);
}

TEST_F(SkillCtrlTest, GetChildPrefersADirectChildAndBoneOneIsFoundAtCreation) {
  GameObject* root = GameObject::Create("root");
  GameObject* c0 = GameObject::Create("c0", root->transform());
  // This nested "shadow" comes earlier in depth-first order than the direct child below, so the
  // first search passes only if direct children are tried first.
  GameObject* deep = GameObject::Create("shadow", GameObject::Create("mid", c0->transform())->transform());
  GameObject::Create("c1", root->transform());
  GameObject* direct = GameObject::Create("shadow", root->transform());
  EXPECT_EQ(PlayerBone::GetChild(root->transform(), "shadow"), direct->transform());
  EXPECT_EQ(PlayerBone::GetChild(c0->transform(), "shadow"), deep->transform());
  // A path with slashes is followed level by level from the given parent.
  EXPECT_EQ(PlayerBone::GetChild(root->transform(), "c0/mid/shadow"), deep->transform());
  EXPECT_EQ(PlayerBone::GetChild(root->transform(), "none"), nullptr);
  EXPECT_EQ(PlayerBone::GetChild(nullptr, "shadow"), nullptr);

  // At creation, exBone1 is found anywhere below the bone's object.
  GameObject* body = GameObject::Create("body");
  // One level further down, so a look at the direct children alone would miss it.
  GameObject* bone1 = GameObject::Create("exBone1", GameObject::Create("arm", body->transform())->transform());
  EXPECT_EQ(body->AddComponent<PlayerBone>()->exBone1.Get(), bone1->transform());
}

}  // namespace
}  // namespace skill_test
