// The timeline player through recording behaviours: the handler log of playing, pausing, seeking and
// stopping, of scrubbing without play, how time advances in each update and wrap mode, calls made from
// inside handlers, failing handlers, and players or assets destroyed by their own handlers.
#include <limits>
#include <stdexcept>

#include "platform/engine/Time.h"
#include "tests/platform/timeline/TimelineFixture.h"

namespace timeline_test {
namespace {

using timeline::DirectorUpdateMode;
using timeline::DirectorWrapMode;
using timeline::PlayState;

// Builds tracks and clips on the fixture's asset, drives the director by frames or seeks, and
// compares the text CallLog::Take returns with the expected order of handlers. Take empties the
// log, so an expectation covers only the calls since the previous one. PlayIt starts a graph,
// Frame advances a playing director, and Seek evaluates at a set time whether or not it plays.
// Through CallLog::hook a test acts from inside a handler, where calls such as Stop wait for the
// evaluation to finish.
class PlayerTest : public TimelineFixture {};

// The clip covers 0.1 to 0.3 s. The first frame after Play evaluates time 0 without advancing, so
// the second one enters the clip, at local time 0.00.
TEST_F(PlayerTest, PlayAdvancePauseResumeSeekBackStop) {
  Track("T").Clip("c", 0.1, 0.2);
  PlayIt();
  EXPECT_EQ(CallLog::Take(), "T.create c.create T.start c.start");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* log;
  };
  // Rows run in order, each from the state the one before left. The pause comes at 0.2, local
  // 0.10; Resume logs nothing by itself, and the frame after it evaluates 0.2 again without
  // advancing, which is why c.play comes with the same 0.10.
  const Step steps[] = {
      {"first frame: where it stands", [&] { Frame(0.1); }, "T.process[0]"},
      {"enter", [&] { Frame(0.1); }, "c.play c.prepare(0.00) c.process(0.00) T.process[1]"},
      {"inside", [&] { Frame(0.1); }, "c.prepare(0.10) c.process(0.10) T.process[1]"},
      {"pause", [&] { director->Pause(); }, "c.pause"},
      {"paused frame", [&] { Frame(0.1); }, ""},
      {"resume", [&] { director->Resume(); }, ""},
      {"resumed frame", [&] { Frame(0.1); }, "c.play c.prepare(0.10) c.process(0.10) T.process[1]"},
      {"seek back", [&] { Seek(0); }, "c.pause T.process[0]"},
      {"enter again", [&] { Frame(0.1); }, "c.play c.prepare(0.00) c.process(0.00) T.process[1]"},
      {"stop", [&] { director->Stop(); }, "c.pause T.stop c.stop c.destroy T.destroy"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(CallLog::Take(), s.log) << s.what;
  }
  EXPECT_EQ(director->time(), 0);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(director->playableGraph(), nullptr);
}

TEST_F(PlayerTest, ScrubbingWithoutPlayGetsNoGraphStart) {
  Track("T").Clip("c", 0.1, 0.2);
  director->SetPlayableAsset(asset);
  Seek(0.15);
  EXPECT_EQ(CallLog::Take(), "T.create c.create c.play c.prepare(0.05) c.process(0.05) T.process[1]");
  Seek(0.35);
  EXPECT_EQ(CallLog::Take(), "c.pause T.process[0]");
  Seek(0.2);
  EXPECT_EQ(CallLog::Take(), "c.play c.prepare(0.10) c.process(0.10) T.process[1]");
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "") << "a stopped player does not advance";
  director->Stop();
  EXPECT_EQ(CallLog::Take(), "c.pause c.destroy T.destroy");
}

// Handlers run in phases over the whole graph: clips left, clips entered, all prepares, then for
// each output its clips' process followed by its mixer. Mixer digits follow the order in which
// clips were created, so on B, where b2 comes first, [01] means that b1 alone has weight.
TEST_F(PlayerTest, LeftThenEnteredInOutputAndClipOrder) {
  RecordingTrack& a = Track("A");
  a.Clip("a1", 0, 1);
  a.Clip("a2", 1, 1);
  RecordingTrack& b = Track("B");
  b.Clip("b2", 0.5, 1.5);  // clip order, not start order
  b.Clip("b1", 0, 1);
  director->SetPlayableAsset(asset);
  Seek(0.2);
  EXPECT_EQ(CallLog::Take(),
            "A.create a1.create a2.create B.create b2.create b1.create a1.play b1.play a1.prepare(0.20) "
            "b1.prepare(0.20) a1.process(0.20) A.process[10] b1.process(0.20) B.process[01]");
  Seek(0.7);
  EXPECT_EQ(CallLog::Take(),
            "b2.play a1.prepare(0.70) b2.prepare(0.20) b1.prepare(0.70) a1.process(0.70) A.process[10] "
            "b2.process(0.20) b1.process(0.70) B.process[11]");
  // a1 ends at 1.0, where a2 starts. The end is exclusive and the start inclusive, so a2 alone has
  // weight, at local 0.00.
  Seek(1.0);
  EXPECT_EQ(CallLog::Take(),
            "a1.pause b1.pause a2.play a2.prepare(0.00) b2.prepare(0.50) a2.process(0.00) A.process[01] "
            "b2.process(0.50) B.process[10]");
}

TEST_F(PlayerTest, TimeAdvancesByModeScaleAndRootSpeed) {
  Track("T").Clip("c", 0, 10);
  struct Case {
    const char* name;
    DirectorUpdateMode mode;
    double timeScale;
    double speed;
    double expected;  // after the first frame and two more of 0.1 s
  };
  // The first of the three frames does not advance, which leaves 0.2 s of frame time: 0.2 * 0.5 *
  // 2 = 0.2 in scaled time, 5 - 0.2 = 4.8 backwards, 0.2 * 2 = 0.4 unscaled, and no movement in
  // manual mode.
  const Case cases[] = {
      {"game time", DirectorUpdateMode::GameTime, 0.5, 2, 0.2},
      {"game time, backwards", DirectorUpdateMode::GameTime, 1, -1, 4.8},
      {"unscaled", DirectorUpdateMode::UnscaledGameTime, 0.5, 2, 0.4},
      {"manual", DirectorUpdateMode::Manual, 1, 1, 0},
  };
  for (const Case& c : cases) {
    director->Stop();
    director->timeUpdateMode = c.mode;
    engine::Time::SetTimeScale(c.timeScale);
    director->SetPlayableAsset(asset);
    if (c.speed < 0) director->SetTime(5);
    director->Play();
    // The speed belongs to the graph, which Stop drops and Play builds anew, so it has to be set
    // after Play in each round.
    director->playableGraph()->SetRootSpeed(c.speed);
    for (int i = 0; i < 3; ++i) Frame(0.1);
    EXPECT_NEAR(director->time(), c.expected, 1e-9) << c.name;
  }
  engine::Time::SetTimeScale(1);
}

TEST_F(PlayerTest, WrapHoldClampsAndWrapNoneStopsAtTheEnd) {
  Track("T").Clip("c", 0, 1);
  PlayIt();
  // One frame at 0 and fifteen steps of 0.1 would reach 1.5; the director's initial wrap mode
  // holds the time at the duration, 1, and keeps playing.
  for (int i = 0; i < 16; ++i) Frame(0.1);
  EXPECT_EQ(director->time(), 1);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_NE(CallLog::Take().find("c.pause T.process[0]"), std::string::npos) << "the clip ends at the end";

  director->Stop();
  director->extrapolationMode = DirectorWrapMode::None;
  director->Play();
  // Eleven frames make ten steps, to about 1.0, with the player still running; the twelfth goes
  // beyond the end and stops it.
  for (int i = 0; i < 11; ++i) Frame(0.1);
  EXPECT_EQ(director->state(), PlayState::Playing);
  Frame(0.1);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(director->time(), 0);
  const std::string tail = CallLog::Take();
  EXPECT_TRUE(tail.ends_with("c.pause T.process[0] T.stop c.stop c.destroy T.destroy")) << tail;
}

TEST_F(PlayerTest, CallsFromHandlersWaitForTheEvaluation) {
  Track("T").Clip("c", 0, 1);
  PlayIt();
  CallLog::Take();
  CallLog::hook = [&](const std::string& e) {
    if (e == "c.play") director->Stop();
  };
  Frame(0.1);
  // Stop was called in c.play, yet the frame still runs its prepare, process and mixer handlers
  // before the teardown.
  EXPECT_EQ(CallLog::Take(), "c.play c.prepare(0.00) c.process(0.00) T.process[1] c.pause T.stop c.stop c.destroy T.destroy");
  EXPECT_EQ(director->state(), PlayState::Stopped);

  // Queued calls run in order: a pause, then a play again.
  CallLog::hook = [&](const std::string& e) {
    // Pause then Play leaves the player playing: c.pause closes this frame, and the next enters
    // the clip again at the same 0.00. In the reverse order the player would end paused and the
    // next frame would log nothing.
    if (e != "c.process(0.00)") return;
    CallLog::hook = nullptr;
    director->Pause();
    director->Play();
  };
  director->Play();
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "T.create c.create T.start c.start c.play c.prepare(0.00) c.process(0.00) T.process[1] c.pause");
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "c.play c.prepare(0.00) c.process(0.00) T.process[1]");
}

TEST_F(PlayerTest, AFailingHandlerIsLoggedAndTheEvaluationGoesOn) {
  Track("T").Clip("c", 0, 1);
  // An entry is logged before its hook throws, so the expected log reads as if nothing had failed.
  // It shows that the graph still starts after a failed create handler and that process still
  // follows a failed prepare.
  CallLog::hook = [](const std::string& e) {
    if (e == "c.prepare(0.00)" || e == "c.create") throw std::runtime_error("boom");
  };
  PlayIt();
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "T.create c.create T.start c.start c.play c.prepare(0.00) c.process(0.00) T.process[1]");
  EXPECT_TRUE(log.Contains("timeline of player: creation handler failed: boom"));
  EXPECT_TRUE(log.Contains("timeline of player: frame-prepare handler failed: boom"));
}

TEST_F(PlayerTest, APlayerDestroyedByItsOwnHandlerTearsItsGraphDown) {
  Track("T").Clip("c", 0, 1);
  PlayIt();
  Frame(0.1);
  CallLog::Take();
  CallLog::hook = [&](const std::string& e) {
    if (e == "c.prepare(0.10)") engine::Object::DestroyImmediate(owner);
  };
  Frame(0.1);
  // The rest of the evaluation is dropped, so c.process and the mixer's process are missing, but
  // the graph still gets its pause, stop and destroy handlers. Owner and director are gone from
  // here on.
  EXPECT_EQ(CallLog::Take(), "c.prepare(0.10) c.pause T.stop c.stop c.destroy T.destroy");
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "");
}

// With the asset destroyed, the teardown waits for the next frame: the first log ends right after
// c.play, the second holds the whole sequence and leaves the director stopped without an asset.
TEST_F(PlayerTest, AnAssetDestroyedInAHandlerEndsTheFrameHandlers) {
  Track("T").Clip("c", 0, 1);
  PlayIt();
  CallLog::Take();
  CallLog::hook = [&](const std::string& e) {
    if (e == "c.play") engine::Object::DestroyImmediate(asset);
  };
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "c.play");
  CallLog::hook = nullptr;
  Frame(0.1);
  EXPECT_EQ(CallLog::Take(), "c.pause T.stop c.stop c.destroy T.destroy");
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(director->playableAsset(), nullptr);
}

TEST_F(PlayerTest, MutedTracksAndGroupsStayOutOfTheGraph) {
  Track("M").SetMuted(true);
  auto& g = asset->CreateTrack<timeline::GroupTrack>("G");
  Track("N", &g).Clip("n", 0, 1);
  Track("O").Clip("o", 0, 1);
  g.SetMuted(true);
  director->SetPlayableAsset(asset);
  Seek(0.5);
  EXPECT_EQ(CallLog::Take(), "O.create o.create o.play o.prepare(0.50) o.process(0.50) O.process[1]");
  g.SetMuted(false);
  director->RebuildGraph();
  // RebuildGraph destroys and creates but does not evaluate, so no play entry follows. N joins now
  // that its group is unmuted; M is still muted itself and stays absent.
  EXPECT_EQ(CallLog::Take(), "o.pause o.destroy O.destroy N.create n.create O.create o.create")
      << "the flag is read when the graph is built";
}

TEST_F(PlayerTest, ActivationTrackFollowsItsClipsAndAppliesItsPostState) {
  using timeline::PostPlaybackState;
  auto& t = asset->CreateTrack<timeline::ActivationTrack>();
  EXPECT_EQ(t.GetName(), "Activation Track");
  t.CreateClip<timeline::ClipAsset>(0.1, 0.1);
  engine::GameObject* fx = engine::GameObject::Create("fx");
  director->SetPlayableAsset(asset);
  director->SetGenericBinding(&t, fx);
  struct Case {
    PostPlaybackState post;
    bool after;
  };
  // The object is inactive before the graph exists and active when Stop comes at 0.15, inside the
  // clip from 0.1 to 0.2. Revert therefore gives back inactive, and LeaveAsIs keeps active.
  for (const Case c : {Case{PostPlaybackState::Active, true}, Case{PostPlaybackState::Inactive, false},
                       Case{PostPlaybackState::Revert, false}, Case{PostPlaybackState::LeaveAsIs, true}}) {
    t.postPlaybackState = c.post;
    fx->SetActive(false);
    Seek(0.15);
    EXPECT_TRUE(fx->activeSelf());
    Seek(0.25);
    EXPECT_FALSE(fx->activeSelf());
    Seek(0.15);
    director->Stop();
    EXPECT_EQ(fx->activeSelf(), c.after) << static_cast<int>(c.post);
  }
}

TEST_F(PlayerTest, BindingsReachTheMixerAndReferencesResolveThroughThePlayer) {
  RecordingTrack& t = Track("T");
  t.Clip("c", 0, 1);
  engine::GameObject* bound = engine::GameObject::Create("bound");
  director->SetPlayableAsset(asset);
  director->SetGenericBinding(&t, bound);
  Seek(2);
  EXPECT_EQ(CallLog::Take(), "T.create c.create T.process[0]@bound");
  director->SetGenericBinding(&t, nullptr);
  // No create entries follow: the binding is looked up at evaluation, so changing it needs no
  // rebuild.
  Seek(2);
  EXPECT_EQ(CallLog::Take(), "T.process[0]");
  EXPECT_THROW(director->SetGenericBinding(nullptr, bound), std::invalid_argument);

  timeline::ExposedReference<engine::GameObject> ref{"cam"};
  EXPECT_EQ(ref.Resolve(&director->references()), nullptr);
  director->SetReferenceValue("cam", bound);
  EXPECT_EQ(ref.Resolve(&director->references()), bound);
  director->SetReferenceValue("cam", director);  // not a scene object
  EXPECT_EQ(ref.Resolve(&director->references()), nullptr);
  director->ClearReferenceValue("cam");
  EXPECT_EQ(director->GetReferenceValue("cam"), nullptr);
  EXPECT_EQ(ref.Resolve(nullptr), nullptr);
}

TEST_F(PlayerTest, OutputsFieldsAndDuration) {
  auto& g = asset->CreateTrack<timeline::GroupTrack>("target1");
  RecordingTrack& a = Track("same", &g);
  a.Clip("c", 1, 2).target.exposedName = "enemy";
  RecordingTrack& b = Track("same");
  b.Clip("d", 0.5, 0.5);
  engine::GameObject* other = engine::GameObject::Create("other");
  asset->AddOutput("extra", other);
  // The group gives no output of its own, and the added output comes last. Names may repeat, as
  // both tracks called "same" show, so sourceObject is what tells them apart.
  const auto outs = asset->outputs();
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_EQ(outs[0].streamName, "same");
  EXPECT_EQ(outs[0].sourceObject, &a);
  EXPECT_EQ(outs[1].sourceObject, &b);
  EXPECT_EQ(outs[2].streamName, "extra");
  EXPECT_EQ(outs[2].sourceObject, other);
  EXPECT_EQ(a.parent(), &g);
  EXPECT_EQ(g.children().size(), 1u);
  EXPECT_EQ(asset->duration(), 3);
  EXPECT_THROW(g.CreateClip<RecordingClip>(0, 1), std::invalid_argument);
  EXPECT_THROW(b.CreateClip<RecordingClip>(-1, 1), std::invalid_argument);
  EXPECT_THROW(b.CreateClip<RecordingClip>(0, std::numeric_limits<double>::infinity()), std::invalid_argument);

  timeline::ClipAsset* clip = a.clips()[0]->asset();
  EXPECT_TRUE(clip->HasField("speed"));
  EXPECT_FALSE(clip->HasField("nothing"));
  EXPECT_EQ(clip->ExposedNameOf("target"), "enemy");
  EXPECT_THROW(clip->ExposedNameOf("speed"), std::invalid_argument) << "not an exposed reference";
  EXPECT_THROW(clip->ExposedNameOf("nothing"), std::invalid_argument);
}

TEST_F(PlayerTest, AssetsAndTimesThatDoNotFit) {
  Track("T").Clip("c", 0, 1);
  director->Play();
  EXPECT_EQ(director->state(), PlayState::Stopped) << "nothing to play";
  EXPECT_THROW(director->SetTime(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  PlayIt();
  CallLog::Take();
  auto* other = engine::Resources::Create<timeline::TimelineAsset>("other");
  director->SetPlayableAsset(other);
  // There is no c.pause, as no frame ran and the clip was not entered. The new asset is set but
  // not played.
  EXPECT_EQ(CallLog::Take(), "T.stop c.stop c.destroy T.destroy") << "another asset stops the player";
  EXPECT_EQ(director->state(), PlayState::Stopped);
}

}  // namespace
}  // namespace timeline_test
