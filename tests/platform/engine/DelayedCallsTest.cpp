// Delayed calls by method name, pointer messages over colliders, the mobile flag and the video clock.
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Video.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using DelayedCallsTest = EngineFixture;

// Has one method by name, "Ring", which notes the time it rang at.
struct Bell : ScriptComponent {
  std::vector<double> rang;
  bool HasMethod(std::string_view name) const override { return name == "Ring"; }
  void CallMethod(std::string_view name) override {
    if (name == "Ring") rang.push_back(Time::time());
  }
};

TEST_F(DelayedCallsTest, ADelayedCallComesOnScaledTimeAndSurvivesDeactivation) {
  GameObject* go = GameObject::Create("bell");
  auto* bell = go->AddComponent<Bell>();
  const double start = Time::time();
  Time::SetTimeScale(0.5);
  bell->Invoke("Ring", 1.0);
  go->SetActive(false);  // a routine would end here; the call does not
  Frames(3, 0.5);        // 0.75 s of game time
  EXPECT_TRUE(bell->rang.empty());
  Frame(0.5);
  ASSERT_EQ(bell->rang.size(), 1u);
  EXPECT_NEAR(bell->rang[0] - start, 1.0, 1e-9);
  Time::SetTimeScale(1);
  EXPECT_FALSE(go->activeSelf());

  LogCapture log;
  bell->Invoke("Chime", 0.1);
  EXPECT_TRUE(log.Contains("Invoke: \"bell\" has no method Chime"));
}

TEST_F(DelayedCallsTest, ADelayedCallEndsWithItsComponent) {
  GameObject* go = GameObject::Create("bell");
  auto* bell = go->AddComponent<Bell>();
  const size_t before = engine->routines().size();
  bell->Invoke("Ring", 5.0);
  EXPECT_EQ(engine->routines().size(), before + 1);
  Object::DestroyImmediate(bell);
  Frame();
  EXPECT_EQ(engine->routines().size(), before);  // gone at the next pass, not at its time
}

// Notes each pointer message as "<object>.<message>".
struct PointerNotes : ScriptComponent, PointerReceiver {
  static inline std::vector<std::string>* notes = nullptr;
  void Note(const char* what) { notes->push_back(GetName() + "." + what); }
  void OnPointerEnter() override { Note("enter"); }
  void OnPointerExit() override { Note("exit"); }
  void OnPointerDown() override { Note("down"); }
  void OnPointerUp() override { Note("up"); }
};

TEST_F(DelayedCallsTest, PointerMessagesOverColliders) {
  std::vector<std::string> notes;
  PointerNotes::notes = &notes;
  auto make = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<PointerNotes>();
    return go->AddComponent<Collider>();
  };
  Collider* a = make("a");
  Collider* b = make("b");

  Pointer::MoveOver(a);
  Pointer::Press();
  Pointer::MoveOver(b);  // left a while pressed
  Pointer::Release();    // the release goes to a, where the press began
  Pointer::Release();    // nothing pressed: nothing
  Pointer::MoveOver(nullptr);
  Pointer::Press();  // over nothing
  Pointer::Release();
  EXPECT_EQ(notes, (std::vector<std::string>{"a.enter", "a.down", "a.exit", "b.enter", "a.up", "b.exit"}));

  notes.clear();
  a->SetEnabled(false);
  Pointer::MoveOver(a);  // a disabled collider is none
  EXPECT_EQ(Pointer::over(), nullptr);
  Pointer::MoveOver(b);
  b->gameObject()->GetComponent<PointerNotes>()->SetEnabled(false);
  Pointer::Press();
  EXPECT_EQ(Pointer::pressed(), b->gameObject());
  Pointer::Release();
  EXPECT_EQ(notes, (std::vector<std::string>{"b.enter"}));  // a disabled receiver hears nothing
  Pointer::MoveOver(nullptr);
  PointerNotes::notes = nullptr;
}

TEST_F(DelayedCallsTest, MobilePlatforms) {
  const struct {
    const char* platform;
    bool mobile;
  } cases[] = {{"Android", true}, {"iOS", true}, {"Windows", false}, {"Linux", false}, {"android", false}};
  for (auto& c : cases) {
    Settings::Set("engine.platform", c.platform);
    EXPECT_EQ(Application::isMobilePlatform(), c.mobile) << c.platform;
  }
  Settings::Remove("engine.platform");
  EXPECT_TRUE(Application::isMobilePlatform());  // the default platform is Android
}

TEST_F(DelayedCallsTest, TheVideoClockRunsWhilePlayingOnAnActiveObject) {
  GameObject* go = GameObject::Create("screen");
  auto* video = go->AddComponent<VideoPlayer>();
  Frames(2, 0.5);
  EXPECT_EQ(video->time(), 0);
  video->Play();
  Frames(2, 0.5);
  EXPECT_DOUBLE_EQ(video->time(), 1.0);
  Time::SetTimeScale(0.5);
  Frame(1.0);
  EXPECT_DOUBLE_EQ(video->time(), 1.5);
  Time::SetTimeScale(1);
  go->SetActive(false);
  Frame(1.0);
  EXPECT_DOUBLE_EQ(video->time(), 1.5);
  go->SetActive(true);
  EXPECT_TRUE(video->isPlaying());
  video->SetTime(-3);
  EXPECT_EQ(video->time(), 0);
  video->SetTime(4);
  video->Stop();
  EXPECT_EQ(video->time(), 0);
  EXPECT_FALSE(video->isPlaying());
}

}  // namespace

}  // namespace engine_test
