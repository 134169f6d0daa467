// Audio sources and the audio manager's sound groups.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "tests/support/Clips.h"
#include "tests/support/EngineFixture.h"

namespace {

using audio::AudioManager;
using audio::AudioSource;
using engine::GameObject;

using AudioTest = testing_support::EngineFixture;

TEST_F(AudioTest, ASourcePlaysItsClipOnRealTime) {
  auto clip = testing_support::MakeClip("bang", 2);
  GameObject* go = GameObject::Create("speaker");
  auto* src = go->AddComponent<AudioSource>();
  src->Play();
  EXPECT_FALSE(src->isPlaying());  // no clip: nothing
  src->clip = clip.get();
  src->Play();
  engine::Time::SetTimeScale(0.25);  // sound does not slow down with the game
  // Three frames of 0.5 s come to 1.5 s, short of the 2 s clip, and the single frame after them
  // reaches 2 s. On game time, slowed to a quarter, the four frames would count as only 0.5 s and
  // the source would still be playing.
  Frames(3, 0.5);
  EXPECT_TRUE(src->isPlaying());
  Frame(0.5);
  EXPECT_FALSE(src->isPlaying());  // 2 s of real time
  engine::Time::SetTimeScale(1);

  src->loop = true;
  src->Play();
  // Ten frames make 5 s, two and a half times the clip's length, so only a looping source is still
  // playing.
  Frames(10, 0.5);
  EXPECT_TRUE(src->isPlaying());
  go->SetActive(false);  // hidden: stopped
  // Activating the object again does not resume the sound; it takes a new Play.
  go->SetActive(true);
  EXPECT_FALSE(src->isPlaying());

  // The volume is clamped to the range 0 to 1 rather than refused.
  src->SetVolume(1.5f);
  EXPECT_EQ(src->volume(), 1);
  src->SetVolume(-1);
  EXPECT_EQ(src->volume(), 0);

  // Copies take the clip and settings, not the playing.
  src->SetVolume(0.3f);
  src->spatialBlend = 0;
  // The original plays while it is copied, so a silent copy shows that the playing state was left
  // behind.
  src->Play();
  GameObject* copy = GameObject::Instantiate(*go);
  auto* c = copy->GetComponent<AudioSource>();
  EXPECT_EQ(c->clip, clip.get());
  EXPECT_TRUE(c->loop);
  EXPECT_EQ(c->spatialBlend, 0);
  EXPECT_FLOAT_EQ(c->volume(), 0.3f);
  EXPECT_FALSE(c->isPlaying());

  // The local pointer owns the clip. The sources only watch it, so their reference turns empty.
  clip.reset();  // a clip that is gone plays nothing
  EXPECT_FALSE(c->clip);
}

TEST_F(AudioTest, SoundGroupsNeedAManager) {
  engine::LogCapture log;
  GameObject* walker = GameObject::Create("walker");
  AudioManager::PlayAt("steps", walker->transform());
  AudioManager::StopAt("steps", walker->transform());
  EXPECT_TRUE(log.Contains("no audio manager: sound group steps not played"));
  EXPECT_TRUE(log.Contains("no audio manager: sound group steps not stopped"));
  EXPECT_EQ(AudioManager::Instance(), nullptr);

  auto* manager = GameObject::Create("audio")->AddComponent<AudioManager>();
  // A second manager does not displace the first.
  GameObject::Create("second audio")->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance(), manager);
  GameObject* other = GameObject::Create("other");
  AudioManager::PlayAt("steps", walker->transform());
  AudioManager::PlayAt("steps", other->transform(), 0.5f, 1.2f, 0.1f, "gravel");
  AudioManager::PlayAt("wind", walker->transform());
  ASSERT_EQ(manager->playing().size(), 3u);
  EXPECT_EQ(manager->playing()[1].variation, "gravel");
  EXPECT_EQ(manager->playing()[1].pitch, 1.2f);
  // A stop has to match both the group and the transform: the steps at `other` and the wind at
  // `walker` stay, and the later entries move down by one.
  AudioManager::StopAt("steps", walker->transform());
  ASSERT_EQ(manager->playing().size(), 2u);
  EXPECT_EQ(manager->playing()[0].at, other->transform());
  EXPECT_EQ(manager->playing()[1].group, "wind");
  // The counts run over the manager's life, so the stopped sound still counts as played, while the
  // calls made before it existed do not.
  EXPECT_EQ(manager->playCount(), 3);
  EXPECT_EQ(manager->stopCount(), 1);

  // The component on "second audio" does not step in when the first manager goes.
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
