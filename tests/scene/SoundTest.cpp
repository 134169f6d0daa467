// Sound helpers: pooled one-shot sounds at a place with the global settings, the linked begin-loop-end
// sound, footsteps, the global volume on a source and the flat UI sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/pool/Pool.h"
#include "scene/ParticleSound.h"
#include "scene/SoundHelpers.h"
#include "tests/support/Clips.h"
#include "tests/support/ComponentFixture.h"

namespace {

using audio::AudioSource;
using engine::GameObject;
using engine::Time;
using engine::Transform;
using engine::Vector3;

// Scene objects of the scene, inactive ones and descendants included.
size_t LiveObjects() {
  // Inactive objects count too, so pooled instances waiting for reuse are included and a pool that
  // grew on each play would show here.
  size_t n = 0;
  for (GameObject* root : engine::Engine::Current()->scene().GetRootGameObjects())
    root->Walk(true, [&](GameObject&) {
      ++n;
      return true;
    });
  return n;
}

GameObject* FindRoot(const std::string& name) {
  // Looks at root objects only and returns the first match, or null if there is none. Callers that
  // follow the result directly rely on the object being there.
  for (GameObject* root : engine::Engine::Current()->scene().GetRootGameObjects())
    if (root->GetName() == name) return root;
  return nullptr;
}

// Gives each test a template object with an audio source and a 2 s clip. PlaySoundAtPoint spawns
// copies of the template through a pool that does not exist until the first sound is really
// played, so a null Pool() means that nothing has played yet.
class SoundTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The reset clears the template as well, so it has to come before the new template is
    // assigned.
    ResetGlobals();
    GameObject* t = GameObject::Create("sound");
    t->AddComponent<AudioSource>();
    // The template is only there to be copied, so it stays inactive.
    t->SetActive(false);
    ParticleSound::audioSource = t->transform();
    clip = testing_support::MakeClip("bang", 2);
  }
  // The globals are cleared after the base has torn down, so that no static pointer to an object
  // of this test reaches the next one.
  void TearDown() override {
    ComponentTest::TearDown();
    ResetGlobals();
  }
  // They live for the process.
  static void ResetGlobals() {
    ParticleSound::pool = nullptr;
    ParticleSound::audioSource = nullptr;
    ParticleSound::globalVolRate = 1;
    ParticleSound::active = true;
    Time::SetTimeScale(1);
  }
  // Looked up by name on each call, never cached, because tests watch the pool appear, vanish with
  // its scene and be made again.
  pool::SpawnPool* Pool() { return pool::Pools::Find("AudioSrcPool"); }

  // Owned here while audio sources hold the plain pointer. The fixture is destroyed after
  // TearDown, so the clip outlives their use of it.
  std::unique_ptr<catalog::AudioClip> clip;
};

TEST_F(SoundTest, PlayAtAPointFromThePool) {
  ParticleSound::globalVolRate = 0.5f;
  // The volume is the argument times the global factor: 0.8 x 0.5 = 0.4. The last argument is the
  // loop time, and 0 plays the clip once.
  AudioSource* src = ParticleSound::PlaySoundAtPoint(clip.get(), {1, 2, 3}, 0.8f, 0);
  ASSERT_NE(src, nullptr);
  EXPECT_FLOAT_EQ(src->volume(), 0.4f);
  EXPECT_EQ(src->clip, clip.get());
  EXPECT_FALSE(src->loop);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->transform()->position(), (Vector3{1, 2, 3}));
  ASSERT_NE(Pool(), nullptr);
  EXPECT_EQ(ParticleSound::pool, Pool());
  EXPECT_TRUE(Pool()->IsSpawned(src->transform()));

  // At time scale 0.5 the 2 s clip goes back after 1 s of game time.
  Time::SetTimeScale(0.5);
  AudioSource* slow = ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0);
  // The first sound is still playing, so the second needs an instance of its own.
  ASSERT_NE(slow, src);
  Frames(3, 0.5);  // 0.75 s of game time
  EXPECT_TRUE(Pool()->IsSpawned(slow->transform()));
  Frame(0.5);
  EXPECT_FALSE(Pool()->IsSpawned(slow->transform()));
  Time::SetTimeScale(1);

  // The next play reuses a despawned instance.
  AudioSource* again = ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0);
  // Only slow has been returned. The first sound was started at scale 1 and has had just 1 s of
  // its 2 s, so its instance is still out. A total of 2 confirms that no third one was made.
  EXPECT_EQ(again, slow);
  EXPECT_EQ(Pool()->despawnedCount() + Pool()->spawnedCount(), 2u);

  // A loop time loops the clip and returns the object after it.
  AudioSource* looped = ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 3);
  EXPECT_TRUE(looped->loop);
  // 2.8 s is past the 2 s clip but short of the 3 s loop time, so a source still playing here has
  // really looped. Two more frames reach 3.2 s, clear of rounding at exactly 3.
  Frames(14, 0.2);
  EXPECT_TRUE(Pool()->IsSpawned(looped->transform()));
  EXPECT_TRUE(looped->isPlaying());
  Frames(2, 0.2);
  EXPECT_FALSE(Pool()->IsSpawned(looped->transform()));
}

TEST_F(SoundTest, AHundredPlaysLeaveTheCountsFlat) {
  auto play = [&] {
    // An ASSERT in this lambda leaves only the lambda, not the test.
    for (int i = 0; i < 100; ++i) {
      ASSERT_NE(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), nullptr);
      // 11 x 0.2 = 2.2 s, so the instance is back in the pool before the next play asks for one.
      Frames(11, 0.2);  // past the clip
    }
  };
  // The first round creates the pool and its instance. Counts taken before it would differ from
  // later ones without anything leaking.
  play();
  const size_t objects = LiveObjects();
  const size_t routines = engine->routines().size();
  play();
  EXPECT_EQ(LiveObjects(), objects);
  EXPECT_EQ(engine->routines().size(), routines);
  // One instance served all 200 plays.
  EXPECT_EQ(Pool()->despawnedCount(), 1u);
}

TEST_F(SoundTest, NothingPlaysAndNothingIsLostOnBadCalls) {
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const Case off[] = {
      {"switched off", [] { ParticleSound::active = false; }},
      {"factor 0", [] { ParticleSound::globalVolRate = 0; }},
      {"factor below 0", [] { ParticleSound::globalVolRate = -1; }},
  };
  // Each case starts from fresh globals. The reset also clears the template, so it is assigned
  // again before the case applies its setting.
  for (const Case& c : off) {
    ResetGlobals();
    ParticleSound::audioSource = FindRoot("sound")->transform();
    c.set();
    EXPECT_EQ(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), nullptr) << c.what;
    // Sound that is switched off is turned away before a pool is made, not after.
    EXPECT_EQ(Pool(), nullptr) << c.what;
  }
  ResetGlobals();
  ParticleSound::audioSource = FindRoot("sound")->transform();

  // No clip: an error before anything is spawned.
  EXPECT_THROW(ParticleSound::PlaySoundAtPoint(nullptr, {}, 1, 0), std::invalid_argument);
  EXPECT_EQ(Pool(), nullptr);

  // A template without an audio source: its instance goes back to the pool at once.
  GameObject* mute = GameObject::Create("mute");
  mute->SetActive(false);
  ParticleSound::audioSource = mute->transform();
  // The caller gets null, but an instance was spawned to find that out. It must be returned, or
  // each such call would leave one more object behind.
  EXPECT_EQ(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), nullptr);
  EXPECT_EQ(Pool()->spawnedCount(), 0u);
  EXPECT_EQ(Pool()->despawnedCount(), 1u);
  EXPECT_EQ(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), nullptr);
  EXPECT_EQ(Pool()->despawnedCount(), 1u);  // reused, not a second one

  // A missing template throws even though a pool exists by now from the calls above.
  ParticleSound::audioSource = nullptr;
  EXPECT_THROW(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), std::logic_error);

  // A pool that went with its scene is made again.
  GameObject* t = GameObject::Create("sound2");
  t->AddComponent<AudioSource>();
  ParticleSound::audioSource = t->transform();
  // The template has to survive the scene change while the pool does not; otherwise the next play
  // would fail for lack of a template and say nothing about the pool.
  engine::Object::DontDestroyOnLoad(t);
  engine->LoadScene("next");
  // Nothing in the test clears the pool pointer, so it turns null by itself when the pool goes
  // with its scene.
  EXPECT_EQ(ParticleSound::pool, nullptr);
  EXPECT_NE(ParticleSound::PlaySoundAtPoint(clip.get(), {}, 1, 0), nullptr);
  EXPECT_NE(ParticleSound::pool, nullptr);
}

TEST_F(SoundTest, AnEffectObjectSoundsAtTheNextFixedStep) {
  GameObject* fx = GameObject::Create("fx");
  // Inactive while it is being set up, so that activating it below is what starts the sound.
  fx->SetActive(false);
  fx->AddComponent<ParticleSound>([&](ParticleSound& p) {
    p.clip = clip.get();
    p.volume = 0.5f;
  });
  fx->transform()->SetPosition({4, 0, 0});
  fx->SetActive(true);
  // The object moves after it is activated. The sound must be found at 5, not 4, which shows that
  // the position is read when the sound plays. Effects are often placed just after they are
  // switched on.
  fx->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Pool(), nullptr);
  Frame(0.05);
  ASSERT_NE(Pool(), nullptr);
  ASSERT_EQ(Pool()->spawnedCount(), 1u);
  // Instances are children of the pool's object, and with only one spawned it is the first child.
  AudioSource* src = Pool()->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>();
  EXPECT_EQ(src->transform()->position(), (Vector3{5, 0, 0}));
  EXPECT_FLOAT_EQ(src->volume(), 0.5f);
}

TEST_F(SoundTest, ALinkedSoundBeginsLoopsAndEnds) {
  auto begin = testing_support::MakeClip("begin", 1);
  auto loop = testing_support::MakeClip("loop", 1);
  auto end = testing_support::MakeClip("end", 1);
  ParticleSound::globalVolRate = 0.5f;
  GameObject* engineHum = GameObject::Create("hum");
  engineHum->AddComponent<AudioSource>();
  engineHum->AddComponent<LinkSound>([&](LinkSound& l) {
    l.clipBegin = begin.get();
    l.clipLoop = loop.get();
    l.clipEnd = end.get();
    l.volume = 0.8f;
  });
  // Made inactive so that it can serve as the template for the Fx pool.
  engineHum->SetActive(false);
  pool::SpawnPool* fx = pool::Pools::Create("Fx");
  ParticleSound::active = false;  // the loop does not ask the switch
  Transform* hum = fx->Spawn(engineHum->transform());
  auto* link = hum->gameObject()->GetComponent<LinkSound>();
  ASSERT_NE(link->mySrc, nullptr);
  // The loop source is fully set up by the spawn, with volume 0.8 x 0.5 = 0.4, but it starts only
  // with the next frame.
  EXPECT_TRUE(link->mySrc->loop);
  EXPECT_EQ(link->mySrc->clip, loop.get());
  EXPECT_FLOAT_EQ(link->mySrc->volume(), 0.4f);
  EXPECT_FALSE(link->mySrc->isPlaying());
  Frame(0.05);
  EXPECT_TRUE(link->mySrc->isPlaying());
  EXPECT_EQ(Pool(), nullptr);  // the begin sound is an effect: off

  // Switched on before the despawn, so the end sound is allowed to play. It is the first effect to
  // sound in this test, which is why the pool appears only now and child 0 is the end clip.
  ParticleSound::active = true;
  fx->Despawn(hum);
  ASSERT_NE(Pool(), nullptr);
  ASSERT_EQ(Pool()->spawnedCount(), 1u);
  EXPECT_EQ(Pool()->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>()->clip, end.get());
  EXPECT_FALSE(link->mySrc->isPlaying());  // hidden with its object

  fx->Spawn(engineHum->transform());
  Frame(0.05);
  // The 1 s end sound is still running after 0.05 s, so both effects are out at once. That mySrc
  // plays again shows that the Fx pool handed back the same object.
  EXPECT_EQ(Pool()->spawnedCount(), 2u);  // the end sound and the begin sound
  EXPECT_TRUE(link->mySrc->isPlaying());
}

TEST_F(SoundTest, FootstepsFollowTheMovingStateAfterASmoothTime) {
  auto* manager = GameObject::Create("audio")->AddComponent<audio::AudioManager>();
  GameObject* walker = GameObject::Create("walker");
  auto* steps = walker->AddComponent<FootStepSound>([](FootStepSound& f) { f.soundGroup = "steps"; });
  // Moves the walker 0.1 in each frame of 0.1 s. The position changes before the frame runs, so
  // each frame sees movement.
  auto walk = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      walker->transform()->SetPosition(walker->transform()->position() + Vector3{0.1f, 0, 0});
      Frame(0.1);
    }
  };
  Frame(0.1);
  EXPECT_FALSE(steps->moving);
  // The moving flag follows at once, but the sound waits until movement has lasted 0.5 s: after
  // 0.3 s it is silent, after 0.6 s it plays.
  walk(3);
  EXPECT_TRUE(steps->moving);
  EXPECT_FALSE(steps->playing);  // not yet 0.5 s
  walk(3);
  EXPECT_TRUE(steps->playing);
  // One start for the whole walk, not one for each moving frame, and the sound is tied to the
  // walker's transform.
  EXPECT_EQ(manager->playCount(), 1);
  ASSERT_EQ(manager->playing().size(), 1u);
  EXPECT_EQ(manager->playing()[0].at, walker->transform());

  // A stop shorter than the smooth time does not break the steps.
  Frames(2, 0.1);
  walk(8);
  EXPECT_EQ(manager->stopCount(), 0);
  EXPECT_EQ(manager->playCount(), 1);

  // A real stop ends them.
  Frames(8, 0.1);
  EXPECT_FALSE(steps->playing);
  EXPECT_EQ(manager->stopCount(), 1);
  EXPECT_TRUE(manager->playing().empty());

  walk(8);
  // Disabling does not wait for the smooth time: both flags drop and the sound stops at once.
  steps->SetEnabled(false);
  EXPECT_FALSE(steps->moving);
  EXPECT_FALSE(steps->playing);
  EXPECT_EQ(manager->stopCount(), 2);

  // Without a manager a disabled footstep stops nothing and warns of nothing.
  engine::Object::DestroyImmediate(manager->gameObject());
  steps->SetEnabled(true);
  engine::LogCapture quiet;
  steps->SetEnabled(false);
  EXPECT_FALSE(quiet.Contains("no audio manager"));
}

TEST_F(SoundTest, ASourceFollowsTheGlobalVolume) {
  GameObject* go = GameObject::Create("music");
  auto* src = go->AddComponent<AudioSource>();
  src->SetVolume(0.7f);
  go->AddComponent<SoundCtrl>();
  Frames(3);
  EXPECT_FLOAT_EQ(src->volume(), 0.7f);  // factor 1 as at first: left alone
  // The factor replaces the source's own volume and does not scale it: the result is 0.3, not 0.7
  // x 0.3 = 0.21.
  ParticleSound::globalVolRate = 0.3f;
  Frame();
  EXPECT_FLOAT_EQ(src->volume(), 0.3f);
}

TEST_F(SoundTest, AUiSoundIsFlatAtItsOwnVolumeAndGoesAfterItsClip) {
  ParticleSound::globalVolRate = 0.5f;
  // The clip lasts 2 s of real time at either running scale: 19 frames make 1.9 s, and two more
  // make 2.1 s. A count of -1 selects the separate check for stopped time.
  const struct {
    double timeScale;
    int framesAlive;  // of 0.1 s of real time, before it is gone
  } cases[] = {{1, 19}, {0.5, 19}, {0, -1}};  // 0.5: 1 s of game time, 2 s of real time
  for (auto& c : cases) {
    Time::SetTimeScale(c.timeScale);
    GameObject* button = GameObject::Create("button");
    button->SetActive(false);
    button->AddComponent<UISound>([&](UISound& u) {
      u.clip = clip.get();
      u.volume = 0.6f;
    });
    button->SetActive(true);
    // The sound lives in a root object of its own, found by name. The shot of the previous round
    // must be gone by then, or this would find the old one.
    GameObject* shot = FindRoot("One shot audio");
    ASSERT_NE(shot, nullptr);
    // A checked reference turns false once the object is destroyed, whereas the plain pointer
    // would be left dangling.
    engine::Ref<GameObject> ref(shot);
    auto* src = shot->GetComponent<AudioSource>();
    // A blend of 0 makes the sound fully 2D. Its volume stays 0.6 although the global factor is
    // 0.5.
    EXPECT_EQ(src->spatialBlend, 0);
    EXPECT_FLOAT_EQ(src->volume(), 0.6f);
    EXPECT_TRUE(src->isPlaying());
    if (c.framesAlive < 0) {
      // At time scale 0 it waits for the clip's length x 0.01 of game time, which does not pass.
      Frames(50, 0.1);
      EXPECT_TRUE(ref);
      Time::SetTimeScale(1);
      // The wait is 2 x 0.01 = 0.02 s of game time. After 0.01 s the object is still there; after
      // 0.025 s it is gone.
      Frame(0.01);
      EXPECT_TRUE(ref);
      Frame(0.015);
      EXPECT_FALSE(ref);
    } else {
      Frames(c.framesAlive, 0.1);
      EXPECT_TRUE(ref) << c.timeScale;
      Frames(2, 0.1);
      EXPECT_FALSE(ref) << c.timeScale;
    }
    engine::Object::DestroyImmediate(button);
  }
}

TEST_F(SoundTest, AsScriptsSeeIt) {
  SetGlobalObject("clip", clip.get());
  // Scripts may leave out the loop time, and the clip then plays once, as with 0.
  ASSERT_EQ(Run(R"(
    ParticleSound.globalVolRate = 0.5
    a = ParticleSound.PlaySoundAtPoint(clip, { x = 1, y = 0, z = 0 }, 0.8)
    b = ParticleSound.PlaySoundAtPoint(clip, { x = 0, y = 0, z = 0 }, 1, 3)
  )"), "");
  const EvalCase cases[] = {
      {"string.format('%.2f', a.volume)", "0.40"},
      {"a.loop", "false"},
      {"b.loop", "true"},
      {"a.transform.position.x", "1"},
      {"a.clip == clip", "true"},
      {"ParticleSound.active", "true"},
      {"ParticleSound.audioSource.name", "sound"},
  };
  ExpectEvals(cases);
  // Volume is required and nothing may follow the loop time, so two arguments or five match no
  // accepted list.
  for (const char* call : {"ParticleSound.PlaySoundAtPoint(clip, { x = 0, y = 0, z = 0 })",
                           "ParticleSound.PlaySoundAtPoint(clip, { x = 0, y = 0, z = 0 }, 1, 0, 5)"})
    EXPECT_EQ(RunError(call), "invalid arguments to method: ParticleSound.PlaySoundAtPoint") << call;
  // A switched-off sound is no error for a script; it gets nil and must be ready for that.
  EXPECT_EQ(Run("ParticleSound.active = false; c = ParticleSound.PlaySoundAtPoint(clip, { x = 0, y = 0, z = 0 }, 1)"),
            "");
  EXPECT_EQ(Eval("c"), "nil");
  // Sound is switched on again first, so that the missing clip is what the call fails on. Only
  // part of the message is compared.
  EXPECT_NE(RunError("ParticleSound.active = true; ParticleSound.PlaySoundAtPoint(nil, { x = 0, y = 0, z = 0 }, 1)")
                .find("PlaySoundAtPoint needs a clip"),
            std::string::npos);
}

}  // namespace
