// Timelines as scripts see them: the player and its asset, the event listener and its handler rules, a
// handler that stops the player inside the event, a handler that raises, SetSpeed, and GameObject.Find.
#include <gtest/gtest.h>

#include "platform/engine/Resource.h"
#include "platform/timeline/PlayableDirector.h"
#include "skill/ZVLuaEventPlayable.h"
#include "tests/support/ComponentFixture.h"

namespace {

using LuaEvent = skill::ZVLuaEventPlayable::LuaEvent;

// Each test starts with the same short cutscene and with the script globals asset, director,
// listener and fx in place, so the test scripts use those names without creating them.
class TimelineScriptTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // An event clip from 0.1 s to 0.2 s, an activation track around it, and a player to play them.
    asset = engine::Resources::Create<timeline::TimelineAsset>("cutscene");
    auto& events = asset->CreateTrack<timeline::PlayableTrack>("events");
    // The arguments are start and length, so this clip ends at 0.2 s. The activation clip ends
    // later, at 0.3 s, and that is the duration the tests expect of both the asset and the player.
    auto& ev = events.CreateClip<skill::ZVLuaEventPlayable>(0.1, 0.1, "talk");
    // The clip names its listener only by this key. SetReferenceValue('listener', listener) in the
    // script below ties the key to a component, so both strings must stay equal.
    ev.director.exposedName = "listener";
    ev.luaEv = LuaEvent::TALK;
    ev.args = "hello";
    asset->CreateTrack<timeline::ActivationTrack>("fx").CreateClip<timeline::ClipAsset>(0, 0.3);
    SetGlobalObject("asset", asset);
    // Tracks come back in creation order and Lua counts from 1, so index 2 is the "fx" track.
    // Creating another track before it would bind the wrong one. A failure here is fatal, and
    // gtest then skips the test body.
    ASSERT_EQ(Run(R"(
      go = GameObject.New('player')
      director = go:AddComponent('PlayableDirector')
      director.playableAsset = asset
      ui = GameObject.New('ui')
      listener = ui:AddComponent('ZVTimelineLinstener')
      director:SetReferenceValue('listener', listener)
      fx = GameObject.New('fx')
      director:SetGenericBinding(asset:GetOutputTracks()[2], fx)
    )"), "");
  }
  // The first frame after Play does not move the time: three frames give 0.1, not 0.15, and six
  // give 0.25. Count n - 1 steps of 0.05 s when choosing n.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(0.05);
  }
  timeline::TimelineAsset* asset = nullptr;
};

TEST_F(TimelineScriptTest, ThePlayerAndItsAsset) {
  const EvalCase cases[] = {
      {"director.duration", "0.3"},
      {"asset.duration", "0.3"},
      {"#asset:GetOutputTracks()", "2"},
      {"asset:GetOutputTracks()[1].name", "events"},
      {"asset:GetOutputTracks()[2].muted", "false"},
      {"director:GetGenericBinding(asset:GetOutputTracks()[2]) == fx", "true"},
      {"director:GetReferenceValue('listener') == listener", "true"},
      {"director.playableAsset == asset", "true"},
      {"GameObject.Find('fx') == fx", "true"},
      {"GameObject.Find('nobody')", "nil"},
      {"ZVLuaEventPlayable.LuaEvent.TALK", "TALK"},
      {"ZVLuaEventPlayable.LuaEvent.IntToEnum(2) == ZVLuaEventPlayable.LuaEvent.BLACK", "true"},
  };
  ExpectEvals(cases);
  ASSERT_EQ(Run("director:Play()"), "");
  // At 0.1 s the time lies inside the activation clip, which runs from 0 to 0.3 s, so its bound
  // object is active.
  Frames(3);
  EXPECT_EQ(Eval("director.time"), "0.1");
  EXPECT_EQ(Eval("fx.activeSelf"), "true");
  // Outside an evaluation the stop takes effect at once: the time is back at 0 with no frame in
  // between.
  ASSERT_EQ(Run("director:Stop()"), "");
  EXPECT_EQ(Eval("director.time"), "0");
  // In Lua 0/0 is NaN, which the time setter must refuse.
  EXPECT_EQ(RunError("director.time = 0/0"), "a timeline player's time must be finite");
}

TEST_F(TimelineScriptTest, AHandlerMadeWithATableGetsTheTableTheEventAndTheText) {
  // The table given as second argument to VoidDelegate arrives as the handler's first parameter,
  // ahead of the event and the text.
  ASSERT_EQ(Run(R"(
    owner = { label = 'owner' }
    listener.linstener = ZVTimelineLinstener.VoidDelegate(function(self, ev, args)
      note(self.label .. ' ' .. tostring(ev) .. ' ' .. args .. ' ' .. tostring(ev == ZVLuaEventPlayable.LuaEvent.TALK))
    end, owner)
    director:Play()
  )"), "");
  // Six frames reach 0.25 s, past the end of the event clip, yet one entry is expected: the event
  // fires on entering the clip and not again while inside it or on leaving.
  Frames(6);
  EXPECT_EQ(Journal(), "owner TALK hello true");
  EXPECT_EQ(Eval("type(listener.linstener)"), "function");

  // A plain function is a handler without a table; OnTimelineEvent calls it directly.
  ASSERT_EQ(Run(R"(
    listener.linstener = function(ev, args) note(tostring(ev) .. ':' .. args) end
    listener:OnTimelineEvent(ZVLuaEventPlayable.LuaEvent.NAME, 'direct')
  )"), "");
  // Reading the journal also empties it, so the entry from the first handler does not show up
  // here.
  EXPECT_EQ(Journal(), "NAME:direct");
  // The colon call passes the listener as argument 1, so the event is argument 2. A plain number
  // is not converted to the enum.
  EXPECT_EQ(RunError("listener:OnTimelineEvent(1, 'x')"),
            "bad argument #2 to method: ZVTimelineLinstener.OnTimelineEvent (ZVLuaEventPlayable.LuaEvent expected, got number)");
  EXPECT_EQ(RunError("ZVTimelineLinstener.VoidDelegate(nil)"), "Value cannot be null. (Parameter 'func')");

  ASSERT_EQ(Run("listener.linstener = nil; listener:OnTimelineEvent(ZVLuaEventPlayable.LuaEvent.NAME, 'gone')"), "");
  EXPECT_EQ(Journal(), "");
}

TEST_F(TimelineScriptTest, AHandlerThatStopsThePlayerInsideTheEventTakesEffectAfterTheEvaluation) {
  // Inside the handler, after Stop was called, the time still reads 0.1 and fx is still active.
  // Once the frame is over the player is at 0.
  ASSERT_EQ(Run(R"(
    listener.linstener = function(ev, args)
      director:Stop()
      note('event ' .. args .. ' at ' .. director.time .. ' fx ' .. tostring(fx.activeSelf))
    end
    director:Play()
  )"), "");
  Frames(3);
  EXPECT_EQ(Journal(), "event hello at 0.1 fx true") << "the stop waits for the evaluation";
  EXPECT_EQ(Eval("director.time"), "0");
  // The stopped player gets no further evaluation, so more frames must not fire the clip again.
  Frames(3);
  EXPECT_EQ(Journal(), "");
}

TEST_F(TimelineScriptTest, AHandlerThatRaisesIsLoggedAndTheClipStaysFired) {
  ASSERT_EQ(Run(R"(
    listener.linstener = function(ev, args) note('raised') error('handler broke') end
    director:Play()
  )"), "");
  // The third frame reaches 0.1 s and fires the clip. The error must neither escape from the frame
  // nor keep the activation track from being evaluated.
  Frames(3);
  EXPECT_EQ(Journal(), "raised");
  EXPECT_TRUE(log.Contains("clip-play handler failed")) << "logged";
  EXPECT_TRUE(log.Contains("handler broke"));
  EXPECT_EQ(Eval("fx.activeSelf"), "true") << "the evaluation went on";
  // Setting the time back keeps the graph, and four more frames pass 0.1 s again. The fired mark
  // belongs to the graph, so the handler stays silent.
  ASSERT_EQ(Run("director.time = 0"), "");
  Frames(4);
  EXPECT_EQ(Journal(), "") << "fired once per graph";

  // Cleared when the listener is destroyed: no call into the script after that.
  ASSERT_EQ(Run("Object.DestroyImmediate(listener)"), "");
  // The global still holds the destroyed component, and indexing it raises the same error as
  // indexing nil.
  EXPECT_EQ(RunError("return listener.linstener"), "attempt to index linstener on a nil value");
}

TEST_F(TimelineScriptTest, SetSpeedNeedsAGraph) {
  // The second "player" in the message is the name of the game object made in SetUp.
  EXPECT_EQ(RunError("ZVMethodExtension.SetSpeed(director, 2)"), "SetSpeed: the timeline player player has no graph");
  EXPECT_EQ(RunError("ZVMethodExtension.SetSpeed(nil, 2)"), "SetSpeed: no timeline player");
  // Play creates the graph that SetSpeed works on. The first frame adds nothing and the second
  // adds 0.05 * 2 = 0.1.
  ASSERT_EQ(Run("director:Play(); director:SetSpeed(2)"), "");
  Frames(2);
  EXPECT_EQ(Eval("director.time"), "0.1") << "0.05 s at twice the speed";
  // Speed 0 holds the time where it is but keeps the graph, unlike Stop, after which SetSpeed
  // fails as it did before Play.
  ASSERT_EQ(Run("ZVMethodExtension.SetSpeed(director, 0)"), "");
  Frames(2);
  EXPECT_EQ(Eval("director.time"), "0.1");
  ASSERT_EQ(Run("director:Stop()"), "");
  EXPECT_EQ(RunError("director:SetSpeed(1)"), "SetSpeed: the timeline player player has no graph");
}

}  // namespace
