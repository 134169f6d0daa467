// The self-contained clips and the skill-key set: events that fire once per graph, tints through the
// property block (a clip of no length included), animator states, objects hidden by name, effects
// spawned per entry, and a record naming every skill kind.
#include <stdexcept>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/Record.h"
#include "skill/SkillKey.h"
#include "skill/SpwanVFX.h"
#include "skill/ZVAnimatorState.h"
#include "skill/ZVDeactiveGoByName.h"
#include "skill/ZVLuaEventPlayable.h"
#include "skill/ZVPlayParticle.h"
#include "skill/ZVPlayerColor.h"
#include "skill/ZVTimelineLinstener.h"
#include "tests/skill/SkillFixture.h"
#include "tests/support/NoAssets.h"

namespace skill_test {
namespace {

using LuaEvent = skill::ZVLuaEventPlayable::LuaEvent;

// Puts clips on a track, moves the director's time and checks what each clip does when it is
// entered, while it runs and when it is left. Most clips reach their target through an exposed
// name that the director maps to an object, so binding, rebinding and a missing binding are part
// of the cases. EvaluateAt samples the graph at one time without starting it, whereas Stop
// followed by Play begins a new graph; once-per-graph state and look-ups at graph start depend on
// that difference. The last test reads the same clip kinds from a JSON record.
class ClipsTest : public SkillFixture {
 protected:
  timeline::PlayableTrack& Track() { return asset->CreateTrack<timeline::PlayableTrack>("clips"); }
};

TEST_F(ClipsTest, AnEventFiresOncePerGraphAndAFailingHandlerLeavesItFired) {
  auto& track = Track();
  auto& clip = track.CreateClip<skill::ZVLuaEventPlayable>(1, 0.5, "talk");
  clip.director.exposedName = "listener";
  clip.luaEv = LuaEvent::TALK;
  clip.args = "hello";
  auto* listener = engine::GameObject::Create("ui")->AddComponent<skill::ZVTimelineLinstener>();
  std::vector<std::string> got;
  listener->linstener = [&](LuaEvent ev, std::string args) {
    got.push_back(std::to_string(static_cast<int>(ev)) + ":" + args);
  };
  director->SetReferenceValue("listener", listener);
  director->Play();
  // The clip covers 1 to 1.5, so 1.2, 1.1 and 1.3 each enter it, with 0.5 and 1.6 outside. Only
  // the first entry may fire.
  for (double t : {0.5, 1.2, 1.6, 1.1, 1.6, 1.3}) {
    director->SetTime(t);
    Frame();
  }
  EXPECT_EQ(got, (std::vector<std::string>{"1:hello"})) << "passed twice in one play, fired once";
  // Pausing keeps the graph and, with it, the mark that the event has fired; the Stop further down
  // discards both.
  director->Pause();
  director->Play();
  Frame();
  EXPECT_EQ(got.size(), 1u) << "pausing and playing inside the clip does not fire again";

  director->Stop();
  listener->linstener = [&](LuaEvent, std::string) {
    got.push_back("raised");
    // The handler records before it throws, so a second firing would show as another "raised". The
    // exception must end up in the log and not escape from Frame.
    throw std::runtime_error("handler broke");
  };
  director->SetTime(1.2);
  director->Play();
  Frame();
  // Leaves the clip and enters it again after the failure: an event counted as fired only on
  // success would be raised a second time here.
  for (double t : {0.5, 1.2}) {
    director->SetTime(t);
    Frame();
  }
  EXPECT_EQ(got, (std::vector<std::string>{"1:hello", "raised"})) << "a new graph fires again, and once";
  EXPECT_TRUE(log.Contains("clip-play handler failed: handler broke"));

  // Without a handler the clip still fires; unbound, it does nothing.
  listener->linstener = nullptr;
  director->Stop();
  director->ClearReferenceValue("listener");
  director->SetTime(1.2);
  director->Play();
  Frame();
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(ClipsTest, ATintGoesThroughThePropertyBlockAndAClipOfNoLengthIsAtItsEnd) {
  auto* renderer = engine::GameObject::Create("body")->AddComponent<engine::MeshRenderer>();
  engine::MaterialPropertyBlock initial;
  initial.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
  // An unrelated value that would be lost if the clip replaced the whole block and not just its
  // own colour.
  initial.SetFloat("_Other", 7);
  renderer->SetPropertyBlock(initial);
  director->SetReferenceValue("body", renderer);
  auto& track = Track();
  // Creates two clips that both start at 1: input 0 lasts two seconds, input 1 has no length.
  for (double length : {2.0, 0.0}) {
    auto& c = track.CreateClip<skill::ZVPlayerColor>(1, length, "tint");
    c.director.exposedName = "body";
    c.propertyName = "_Color";
    c.start = {0, 0, 0, 1};
    c.end = {1, 1, 1, 1};
  }
  // One second into the two-second clip is half way, so each colour channel is 0 + (1 - 0) * 0.5 =
  // 0.5, while alpha stays at 1.
  EvaluateAt(2);
  auto* tint = Behaviour<skill::ZVPlayerColor>(track, 0);
  EXPECT_EQ(tint->initColor, (engine::Color{0.2f, 0.4f, 0.6f, 1})) << "read from the renderer's block";
  engine::MaterialPropertyBlock now;
  renderer->GetPropertyBlock(now);
  EXPECT_EQ(now.GetColor("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "mid-grey at half";
  EXPECT_EQ(now.GetFloat("_Other"), 7) << "read-modify-apply keeps the other values";
  // Time 5 is past both clips, and leaving does not put the initial colour back.
  EvaluateAt(5);
  renderer->GetPropertyBlock(now);
  EXPECT_EQ(now.GetColor("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "the last colour stays";

  // A clip of no length is never active, but one that is processed is at its end, not at 0 / 0.
  timeline::Playable zero = director->playableGraph()->GetTrackMixer(&track).GetInput(1);
  // Called directly because the graph never makes this clip active. Dividing elapsed time by its
  // length would be 0 / 0, so the clip must take its end colour, white, instead.
  zero.GetBehaviour()->ProcessFrame(zero, {}, nullptr);
  renderer->GetPropertyBlock(now);
  EXPECT_EQ(now.GetColor("_Color"), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ClipsTest, AnAnimatorPlaysItsStateAndTakesItsParameterWhileTheClipRuns) {
  auto& track = Track();
  auto& c = track.CreateClip<skill::ZVAnimatorState>(1, 1, "attack");
  c.director.exposedName = "hero";
  c.anim = "Attack";
  c.param = "combo";
  c.value = 3;
  // Its anim and param are left unset, so entering it later with a bound animator must neither
  // play a state nor set a parameter.
  auto& silent = track.CreateClip<skill::ZVAnimatorState>(3, 1, "silent");
  silent.director.exposedName = "hero";
  EvaluateAt(1.5);  // unbound: nothing, and no failure
  auto* animator = engine::GameObject::Create("hero")->AddComponent<engine::Animator>();
  // Bound while the clip is already running, so the entry has passed. The parameter is applied in
  // the clip's frames and still arrives at 1.6; the state does not play.
  director->SetReferenceValue("hero", animator);
  EvaluateAt(1.6);
  EXPECT_EQ(animator->playCount(), 0) << "the state plays when the clip is entered";
  EXPECT_EQ(animator->GetInteger("combo"), 3) << "resolved again while there was none";
  // Steps out of the clip and back in, which makes a fresh entry with the animator bound; now the
  // state plays, exactly once.
  EvaluateAt(0.5);
  EvaluateAt(1.2);
  EXPECT_EQ(animator->currentState(), "Attack");
  EXPECT_EQ(animator->playCount(), 1);
  EvaluateAt(3.5);
  EXPECT_EQ(animator->playCount(), 1) << "empty names play and set nothing";
}

TEST_F(ClipsTest, AnObjectFoundAtGraphStartHidesWhileTheClipPlays) {
  auto* stage = engine::GameObject::Create("stage");
  auto* door = engine::GameObject::Create("door", stage->transform());
  auto& track = Track();
  // The name is a path from a root object down to its child.
  track.CreateClip<skill::ZVDeactiveGoByName>(1, 1, "hide").name = "stage/door";
  EvaluateAt(1.5);
  EXPECT_TRUE(door->activeSelf()) << "a graph that was only evaluated did not start";
  // The object is looked up when a graph starts, so a stop and a play are needed before the clip
  // can hide anything.
  director->Stop();
  director->Play();
  EvaluateAt(1.5);
  EXPECT_FALSE(door->activeSelf());
  EvaluateAt(2.5);
  EXPECT_TRUE(door->activeSelf());
  director->Stop();
  // Added while stopped, so that the graph built by the next Play includes it and looks for its
  // object.
  track.CreateClip<skill::ZVDeactiveGoByName>(4, 1, "nothing").name = "stage/window";
  director->Play();
  EvaluateAt(4.5);  // no such object at graph start: nothing happens
  EXPECT_TRUE(door->activeSelf());
}

TEST_F(ClipsTest, AnEffectIsSpawnedOnEveryEntryAndReleasedOnLeaving) {
  auto* anchor = engine::GameObject::Create("anchor");
  director->SetReferenceValue("anchor", anchor->transform());
  auto& track = Track();
  auto& c = track.CreateClip<skill::ZVPlayParticle>(1, 1, "fx");
  c.parent.exposedName = "anchor";
  c.effectTemplate = "fx/boom";
  auto& late = track.CreateClip<skill::ZVPlayParticle>(3, 1, "late");
  late.parent.exposedName = "anchor";
  // This effect takes several frames to load, unlike fx/boom, which is there within the same
  // evaluation.
  late.effectTemplate = "late/boom";
  auto& missing = track.CreateClip<skill::ZVPlayParticle>(5, 1, "missing");
  missing.effectTemplate = "fx/none";

  EvaluateAt(1.5);
  auto* p = Behaviour<skill::ZVPlayParticle>(track, 0);
  ASSERT_TRUE(p->inst);
  EXPECT_EQ(p->inst->transform()->parent(), anchor->transform());
  EXPECT_TRUE(p->inst->activeSelf()) << "activated in the clip's frame";
  // The id is kept as a number because the instance itself is gone by the time of the comparison.
  const int64_t first = p->inst->GetInstanceID();
  EvaluateAt(2.5);
  EXPECT_FALSE(p->inst);
  EvaluateAt(1.5);
  ASSERT_TRUE(p->inst);
  EXPECT_NE(p->inst->GetInstanceID(), first) << "each entry starts a new instantiation";

  // Left before the late load arrives: it makes no instance.
  EvaluateAt(3.5);
  EvaluateAt(4.5);
  // Waits one frame beyond the load delay, so an instance made by the late arrival would be under
  // the anchor by now. The count of 0 also shows that the first clip's effect was removed.
  Frames(kDelayFrames + 1);
  EXPECT_EQ(anchor->transform()->childCount(), 0);

  EvaluateAt(5.5);
  EXPECT_FALSE(Behaviour<skill::ZVPlayParticle>(track, 2)->inst);
  EXPECT_TRUE(log.Contains("ZVPlayParticle: cannot instantiate the effect \"fx/none\""));
  EvaluateAt(6.5);
  director->Stop();
  Frame();
  // After the stop and one more frame no bundle stays loaded: the finished, the abandoned and the
  // failed load have all given theirs back.
  EXPECT_EQ(catalog::Catalog::LoadedBundleCount(), 0u);
}

TEST_F(ClipsTest, SkillKeysMakeTheirPlayablesAndARecordNamesEveryKind) {
  auto& keys = asset->CreateTrack<skill::SkillKeyTrack>();
  keys.CreateClip<skill::SkillKeyClip>(0.5, 0.1, "atk");
  keys.CreateClip<skill::SkillKeyClip>(0.8, 0.1, "cast").evType = skill::EvType::CAST;
  // This time lies in the first clip only, 0.5 to 0.6, yet the second clip's behaviour must exist
  // already: behaviours are made with the graph, not on entry.
  EvaluateAt(0.55);
  EXPECT_NE(Behaviour<skill::SkillKeyBehaviour>(keys, 1), nullptr);
  EXPECT_NE(director->playableGraph()->GetTrackMixer(&keys).GetBehaviour<skill::SkillKeyMixerBehaviour>(), nullptr);

  const json record = json::parse(R"({ "type": "TimelineAsset", "tracks": [
    { "kind": "SkillKeyTrack", "clips": [
      { "start": 0.5, "duration": 0.1, "asset": { "type": "SkillKeyClip", "fields": { "evType": "CAST" } } } ] },
    { "kind": "SpwanVFXTrack", "clips": [
      { "start": 2, "duration": 1, "asset": { "type": "SpwanVFXClip",
        "fields": { "parent": { "exposedName": "p" }, "vfx": "fx/boom" } } } ] },
    { "kind": "PlayableTrack", "clips": [
      { "start": 0, "duration": 1, "asset": { "type": "ZVAnimatorState",
        "fields": { "director": { "exposedName": "a" }, "anim": "Attack", "param": "n", "value": -2 } } },
      { "start": 0, "duration": 1, "asset": { "type": "ZVDeactiveGoByName", "fields": { "name": "door" } } },
      { "start": 0, "duration": 1, "asset": { "type": "ZVLuaEventPlayable",
        "fields": { "director": { "exposedName": "l" }, "luaEv": "BLACK", "args": "x" } } },
      { "start": 0, "duration": 1, "asset": { "type": "ZVPlayerColor",
        "fields": { "director": { "exposedName": "r" }, "propertyName": "_Color", "start": [0, 0, 0], "end": [1, 1, 1, 0.5] } } },
      { "start": 0, "duration": 1, "asset": { "type": "ZVPlayParticle",
        "fields": { "parent": { "exposedName": "p" }, "effectTemplate": "fx/boom" } } } ] } ] })");
  // The effects in the record are plain names that the clips keep as text, so reading it needs no
  // asset to be found.
  testing_support::NoAssets none;
  auto t = timeline::ReadTimelineAsset("skill", record, none);
  const auto& roots = t->rootTracks();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(dynamic_cast<skill::SkillKeyClip*>(roots[0]->clips()[0]->asset())->evType, skill::EvType::CAST);
  auto* vfx = dynamic_cast<skill::SpwanVFXClip*>(roots[1]->clips()[0]->asset());
  EXPECT_EQ(vfx->vfx, "fx/boom");
  EXPECT_EQ(vfx->ExposedNameOf("parent"), "p");
  // All five clips start at 0, so these indexes hold only because the reader keeps the order of
  // the record.
  const auto& clips = roots[2]->clips();
  auto* anim = dynamic_cast<skill::ZVAnimatorState*>(clips[0]->asset());
  EXPECT_EQ(anim->value, -2);
  EXPECT_EQ(anim->ExposedNameOf("director"), "a");
  EXPECT_EQ(dynamic_cast<skill::ZVDeactiveGoByName*>(clips[1]->asset())->name, "door");
  EXPECT_EQ(dynamic_cast<skill::ZVLuaEventPlayable*>(clips[2]->asset())->luaEv, LuaEvent::BLACK);
  // The fourth number is the alpha; the record's start colour gives only three.
  EXPECT_EQ(dynamic_cast<skill::ZVPlayerColor*>(clips[3]->asset())->end, (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(dynamic_cast<skill::ZVPlayParticle*>(clips[4]->asset())->effectTemplate, "fx/boom");
}

}  // namespace
}  // namespace skill_test
