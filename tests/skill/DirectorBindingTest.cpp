// Binding a player's outputs and clip references by name, the brain of the main camera, and the three
// playback helpers: backwards to 0, toward a target time (also with steps wider than the band), start
// and stop.
#include <cmath>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/rig/CameraTrack.h"
#include "skill/DirectorBinding.h"
#include "skill/Playback.h"
#include "skill/ZVAnimatorState.h"
#include "tests/skill/SkillFixture.h"

namespace skill_test {
namespace {

using engine::GameObject;
using skill::DirectorBinding;

// Builds one timeline for the binding tests: two tracks share a name, a camera track mixes clip
// kinds, and one clip name occurs three times. Each clip carries its own exposed name, so a test
// can read back from the director exactly which references a call has set.
class DirectorBindingTest : public SkillFixture {
 protected:
  void SetUp() override {
    SkillFixture::SetUp();
    // "fx" twice (only the first is reachable), shots and animator states on "cam" and "anim".
    fx = &asset->CreateTrack<timeline::PlayableTrack>("fx");
    fx->CreateClip<skill::ZVAnimatorState>(0, 1, "a").director.exposedName = "fx-a";
    fxLate = &asset->CreateTrack<timeline::PlayableTrack>("fx");
    fxLate->CreateClip<skill::ZVAnimatorState>(0, 1, "b").director.exposedName = "late-b";
    cams = &asset->CreateTrack<rig::CameraTrack>("cam");
    cams->CreateClip<rig::CameraShot>(0, 1, "close").virtualCamera.exposedName = "vcam-close";
    cams->CreateClip<skill::ZVAnimatorState>(1, 1, "odd").director.exposedName = "odd";
    anim = &asset->CreateTrack<timeline::PlayableTrack>("anim");
    // Both clips have the same name and span and differ just in their exposed names, so a call for
    // "hit" has to reach s1 and s2.
    for (const char* n : {"s1", "s2"}) anim->CreateClip<skill::ZVAnimatorState>(0, 1, "hit").director.exposedName = n;
    // This third "hit" has no asset, so GetClips must leave it out: two results, not three.
    anim->AddClip(1, 1, "hit", nullptr);
    // A differently named clip on the same track, to show that a call for "hit" leaves s3 unset.
    anim->CreateClip<skill::ZVAnimatorState>(2, 1, "miss").director.exposedName = "s3";
    binding = owner->AddComponent<DirectorBinding>();
  }
  timeline::TrackAsset *fx = nullptr, *fxLate = nullptr, *cams = nullptr, *anim = nullptr;
  DirectorBinding* binding = nullptr;
};

TEST_F(DirectorBindingTest, OutputsAndClipsByName) {
  auto* target = GameObject::Create("target");
  binding->SetTimeLineBind("fx", target);
  EXPECT_EQ(director->GetGenericBinding(fx), target);
  EXPECT_EQ(director->GetGenericBinding(fxLate), nullptr) << "the second output of a name cannot be reached";
  // An unknown name must be ignored; an exception here would fail the test, though no expectation
  // follows.
  binding->SetTimeLineBind("nothing", target);

  // "b" exists on the second "fx" track alone, so null proves that the clips of two tracks with
  // one name are not merged.
  EXPECT_EQ(binding->GetClip("fx", "b"), nullptr);
  EXPECT_EQ(binding->GetClip("fx", "a"), fx->clips()[0]->asset());
  EXPECT_EQ(binding->GetClip("nothing", "a"), nullptr);
  EXPECT_EQ(binding->GetClip("anim", "HIT"), nullptr) << "names compare exactly";
  // An unknown track gives no value at all, while a known track without such a clip gives an empty
  // list. Callers can tell the two apart.
  EXPECT_EQ(binding->GetClips("nothing", "a"), std::nullopt);
  EXPECT_EQ(binding->GetClips("anim", "none"), std::vector<timeline::ClipAsset*>{});
  auto hits = binding->GetClips("anim", "hit");
  // Has to stop the test on failure, because the next check dereferences the optional.
  ASSERT_TRUE(hits);
  EXPECT_EQ(hits->size(), 2u) << "a clip without an asset has nothing to give";
}

TEST_F(DirectorBindingTest, ExposedReferencesOfShotsAnimatorsAndNamedFields) {
  auto* vcam = GameObject::Create("vcam")->AddComponent<rig::VirtualCamera>();
  binding->SetCinemaShotAsset("cam", "close", vcam);
  // The clip stores a name, not the object: the call looks up the clip's exposed name and sets the
  // camera under it on the director.
  EXPECT_EQ(director->GetReferenceValue("vcam-close"), vcam);
  // "odd" lies on the camera track but holds an animator state, so the clip's type decides here,
  // not the type of its track.
  binding->SetCinemaShotAsset("cam", "odd", vcam);
  EXPECT_EQ(director->GetReferenceValue("odd"), nullptr) << "a clip of another kind is no shot";

  auto* animator = GameObject::Create("animator")->AddComponent<engine::Animator>();
  binding->SetAnimatorAsset("anim", "hit", animator);
  EXPECT_EQ(director->GetReferenceValue("s1"), animator);
  EXPECT_EQ(director->GetReferenceValue("s2"), animator);
  EXPECT_EQ(director->GetReferenceValue("s3"), nullptr);

  auto* other = GameObject::Create("other");
  // The field is chosen by its name as a string. "director" is the reference whose exposed name is
  // s3, so the object lands under s3.
  binding->SetClipData("anim", "miss", "director", other);
  EXPECT_EQ(director->GetReferenceValue("s3"), other) << "the reference named by the field";
  EXPECT_THROW(binding->SetClipData("anim", "miss", "anim", other), std::invalid_argument) << "not a reference";
  EXPECT_THROW(binding->SetClipData("anim", "miss", "nope", other), std::invalid_argument);
  // The field name "nope" threw for an existing clip just above. Here it does not, because without
  // a matching clip the field is not looked at.
  binding->SetClipData("anim", "none", "nope", other);  // no such clip: nothing
}

TEST_F(DirectorBindingTest, OnEnableBindsTheCameraTrackToTheMainCamerasBrain) {
  auto* second = GameObject::Create("second");
  auto* d2 = second->AddComponent<timeline::PlayableDirector>();
  d2->SetPlayableAsset(asset);
  // Renamed before the component is added, so the track already has the name the binding looks for
  // when OnEnable runs.
  cams->SetName(DirectorBinding::BRAIN_TRACK_NAME);
  second->AddComponent<DirectorBinding>();  // no main camera: nothing bound, nothing failed
  EXPECT_EQ(d2->GetGenericBinding(cams), nullptr);
  EXPECT_FALSE(log.Contains("failed"));

  auto* cam = GameObject::Create("camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  auto* brain = cam->AddComponent<rig::CameraBrain>();
  // Switching the object off and on runs OnEnable again. The camera was created after the first
  // run, so this second run is the one that finds the brain.
  second->SetActive(false);
  second->SetActive(true);
  EXPECT_EQ(d2->GetGenericBinding(cams), brain);
  // Two separate constants must agree, otherwise a camera track left with its default name would
  // no longer be bound.
  EXPECT_EQ(std::string(DirectorBinding::BRAIN_TRACK_NAME), rig::CameraTrack::kDefaultName);
}

// Two kinds of missing input behave differently. Without a director the empty index is kept, so
// one added later has no effect. Without a timeline each look-up throws and keeps nothing, so it
// works as soon as a timeline is set.
TEST_F(DirectorBindingTest, WithoutAPlayerTheIndexStaysEmptyAndWithoutATimelineEveryLookUpFails) {
  auto* bare = GameObject::Create("bare")->AddComponent<DirectorBinding>();
  EXPECT_EQ(bare->GetClips("fx", "a"), std::nullopt);
  EXPECT_EQ(bare->GetClip("fx", "a"), nullptr);
  bare->SetTimeLineBind("fx", owner);
  // Three calls have needed the index by now, yet the message appears once: later calls use the
  // empty index instead of searching for a director again.
  EXPECT_EQ(log.Count("no director in binding ! bare"), 1u) << "logged once";
  bare->gameObject()->AddComponent<timeline::PlayableDirector>()->SetPlayableAsset(asset);
  EXPECT_EQ(bare->GetClip("fx", "a"), nullptr) << "empty for the component's life";

  auto* go = GameObject::Create("late");
  auto* d = go->AddComponent<timeline::PlayableDirector>();
  auto* late = go->AddComponent<DirectorBinding>();
  EXPECT_THROW(late->GetClip("fx", "a"), std::logic_error);
  EXPECT_THROW(late->GetClips("fx", "a"), std::logic_error) << "each look-up fails, not only the first";
  d->SetPlayableAsset(asset);
  EXPECT_EQ(late->GetClip("fx", "a"), fx->clips()[0]->asset());
}

TEST_F(DirectorBindingTest, AnOutputWhoseSourceIsNoTrackBindsNothing) {
  auto* source = GameObject::Create("source");
  // The output's source is a plain object rather than a track, so the name is known but has
  // neither a track to bind nor clips to list.
  asset->AddOutput("audio", source);
  auto* go = GameObject::Create("speaker");
  auto* d = go->AddComponent<timeline::PlayableDirector>();
  d->SetPlayableAsset(asset);
  auto* b = go->AddComponent<DirectorBinding>();
  b->SetTimeLineBind("audio", owner);
  EXPECT_EQ(d->GetGenericBinding(source), nullptr);
  EXPECT_EQ(b->GetClips("audio", "x"), std::vector<timeline::ClipAsset*>{}) << "a known name without clips";
}

// ---- playback helpers

class PlaybackTest : public SkillFixture {
 protected:
  // The single clip runs from 0 to 2, which makes the timeline 2 s long. The expected end time of
  // 2 in the tests below comes from here.
  void SetUp() override {
    SkillFixture::SetUp();
    asset->CreateTrack<timeline::PlayableTrack>("t").CreateClip<timeline::ClipAsset>(0, 2);
  }
};

TEST_F(PlaybackTest, PlayingBackReachesZeroAndStops) {
  auto* back = owner->AddComponent<skill::DirectorPlayback>();
  director->Play();
  Frame(0.25);
  // Playing back starts from the end of the timeline, not from the 0.25 s reached so far, and
  // pauses the director while the helper moves the time.
  back->PlayBack();
  EXPECT_EQ(director->time(), 2);
  EXPECT_EQ(director->state(), timeline::PlayState::Paused);
  int frames = 0;
  // The limit of 100 frames turns a helper that does not finish into a failed check instead of an
  // endless loop.
  while (back->running && frames < 100) {
    Frame(0.25);
    ++frames;
  }
  // 2 - 8 * 0.25 is exactly 0, which does not yet count as past the start. The ninth step would
  // give -0.25, and that ends the run with the time set to 0.
  EXPECT_EQ(frames, 9) << "8 frames to 0, the 9th goes below it";
  EXPECT_EQ(director->time(), 0);
  EXPECT_EQ(director->state(), timeline::PlayState::Stopped);
  back->PlayForward();
  EXPECT_EQ(director->state(), timeline::PlayState::Playing);
}

TEST_F(PlaybackTest, TimelineControlArrivesInCeilDistanceOverStepFramesAndSnapsInsideTheBand) {
  auto* control = owner->AddComponent<skill::TimelineControl>();
  EXPECT_FALSE(control->enabled()) << "disabled until a play call";
  // In manual mode the director does not advance by itself, so the control alone moves the time.
  EXPECT_EQ(director->timeUpdateMode, timeline::DirectorUpdateMode::Manual);
  const struct {
    double from, to;
    float scale;
    int frames;  // of 0.125 s
  } cases[] = {
      {0, 1.5, 2, 6},       // steps of 0.25 land on the target
      {0, 1.02, 2, 5},      // 1.0 is inside the band: the next frame snaps
      {0, 1.1, 2, 5},       // 1.0 is outside it: the fifth step would cross and lands
      {1.5, 0.2, 8, 2},     // a step of 1 s, far wider than the band, still arrives
      {0.5, 0.53, 1, 1},    // within the band at once
  };
  // One control serves all rows, so each row sets its own start time and relies on the previous
  // one having disabled the control on arrival.
  for (const auto& c : cases) {
    director->SetTime(c.from);
    control->PlayToSeconds(c.to, c.scale);
    int frames = 0;
    while (control->enabled() && frames < 100) {
      Frame(0.125);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.from << " -> " << c.to;
    // Frames are the distance divided by the step, rounded up. For 0 to 1.1 at scale 2 the step is
    // 0.25, and 4.4 becomes 5; for 1.5 to 0.2 at scale 8 the step is 1, and 1.3 becomes 2.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(std::abs(c.to - c.from) / (0.125 * c.scale)))) << c.from;
    // Exact equality holds because arrival sets the target itself instead of keeping a sum of
    // steps.
    EXPECT_EQ(director->time(), c.to);
  }
  // At scale 16 a frame of 0.125 s moves 2 s, the whole timeline, so one frame reaches either end.
  control->PlayRevert(16);
  Frame(0.125);
  EXPECT_EQ(director->time(), 0);
  control->PlayForward(16);
  Frame(0.125);
  EXPECT_EQ(director->time(), 2);
  EXPECT_FALSE(control->enabled());
}

TEST_F(PlaybackTest, TimelinePlayStartsAndStops) {
  auto* play = owner->AddComponent<skill::TimelinePlay>();
  play->Play();
  EXPECT_EQ(director->state(), timeline::PlayState::Playing);
  play->Stop();
  EXPECT_EQ(director->state(), timeline::PlayState::Stopped);
  auto* bare = GameObject::Create("bare");
  // This object has no director. The calls and the frame below pass if they raise no exception.
  bare->AddComponent<skill::TimelinePlay>()->Play();
  bare->AddComponent<skill::DirectorPlayback>()->PlayBack();
  auto* c = bare->AddComponent<skill::TimelineControl>();
  c->PlayForward(1);
  Frame();
}

}  // namespace
}  // namespace skill_test
