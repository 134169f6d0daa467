// Gesture messages and animation keyframe events: who receives them, in which order, and what a failing
// receiver does to the others.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AnimationEvent.h"
#include "platform/engine/Gesture.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

// Listeners append here, so the order of entries is the order of calls across components. It is
// global and outlives a test, which is why Populate and Journal both empty it.
std::vector<std::string> journal;

AnimationEvent Event(std::string name, int idx, std::string text = "") {
  AnimationEvent e;
  e.functionName = std::move(name);
  e.intParameter = idx;
  e.stringParameter = std::move(text);
  return e;
}

// Takes both kinds of message and passes each handler through Note. The public fields let a case
// change one listener's behaviour after it has been created.
struct Listener : ScriptComponent, GestureReceiver, AnimationEventReceiver {
  std::string id;
  std::string handles = "OnStep";
  bool fail = false;
  Ref<Component> destroyOnCall;

  // The entry is written before the destroying and the throwing, so a call that fails still shows
  // up: with fail set, a tap leaves a.tap1 in the journal. The null test matters on a second call,
  // when the component named by destroyOnCall is already gone.
  void Note(const std::string& what) {
    journal.push_back(id + "." + what);
    if (Component* c = destroyOnCall.Get()) Object::DestroyImmediate(c);
    if (fail) throw std::runtime_error("listener " + id + " failed");
  }
  void OnSwipe(const std::shared_ptr<SwipeGesture>& g) override { Note("swipe:" + g->directionName()); }
  void OnPinch(const std::shared_ptr<PinchGesture>&) override { Note("pinch"); }
  void OnTwist(const std::shared_ptr<TwistGesture>&) override { Note("twist"); }
  void OnTap(const std::shared_ptr<TapGesture>& g) override { Note("tap" + std::to_string(g->taps)); }
  void OnDoubleTap(const std::shared_ptr<TapGesture>& g) override { Note("doubletap" + std::to_string(g->taps)); }
  void OnCustomGesture(const std::shared_ptr<PointCloudGesture>& g) override { Note("shape:" + g->templateName); }
  // Filters animation events only: a listener whose handles is OnJump misses OnStep but still
  // takes taps.
  bool HandlesAnimationEvent(std::string_view name) const override { return name == handles; }
  void OnAnimationEvent(const AnimationEvent& e) override {
    Note(e.functionName + ":" + std::to_string(e.intParameter) + ":" + e.stringParameter);
  }
};

class MessageTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Populate();
  }
  // Kept apart from SetUp so that a test can rebuild the target between cases. Adding a before b
  // fixes the component order the expected strings rely on.
  void Populate() {
    journal.clear();
    go = GameObject::Create("target");
    a = go->AddComponent<Listener>([](Listener& l) { l.id = "a"; });
    go->AddComponent<Recorder>();  // receives neither
    b = go->AddComponent<Listener>([](Listener& l) { l.id = "b"; });
  }
  // Joins the entries with single spaces and empties the journal, so each reading covers only the
  // calls since the last one; no calls give an empty string.
  std::string Journal() {
    std::string out;
    for (auto& j : journal) out += (out.empty() ? "" : " ") + j;
    journal.clear();
    return out;
  }
  GameObject* go = nullptr;
  Listener* a = nullptr;
  Listener* b = nullptr;
  LogCapture log;
};

TEST_F(MessageTest, EveryGestureReachesItsHandlerInComponentOrder) {
  auto swipe = std::make_shared<SwipeGesture>();
  swipe->direction = SwipeDirection::Up;
  auto tap = std::make_shared<TapGesture>();
  auto doubleTap = std::make_shared<TapGesture>();
  doubleTap->taps = 2;
  auto shape = std::make_shared<PointCloudGesture>();
  shape->templateName = "star";
  const struct {
    const char* name;
    std::function<void()> send;
    const char* calls;
  } cases[] = {
      {"swipe", [&] { Gestures::SendSwipe(go, swipe); }, "a.swipe:Up b.swipe:Up"},
      {"pinch", [&] { Gestures::SendPinch(go, std::make_shared<PinchGesture>()); }, "a.pinch b.pinch"},
      {"twist", [&] { Gestures::SendTwist(go, std::make_shared<TwistGesture>()); }, "a.twist b.twist"},
      {"tap", [&] { Gestures::SendTap(go, tap); }, "a.tap1 b.tap1"},
      {"double tap", [&] { Gestures::SendDoubleTap(go, doubleTap); }, "a.doubletap2 b.doubletap2"},
      {"shape", [&] { Gestures::SendCustomGesture(go, shape); }, "a.shape:star b.shape:star"},
      {"no target", [&] { Gestures::SendTap(nullptr, tap); }, ""},
  };
  for (auto& c : cases) {
    c.send();
    EXPECT_EQ(Journal(), c.calls) << c.name;
  }
}

TEST_F(MessageTest, OnlyEnabledReceiversOnActiveObjectsTakeMessages) {
  auto tap = std::make_shared<TapGesture>();
  const AnimationEvent step = Event("OnStep", 3, "left");
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* calls;
  } cases[] = {
      {"both", [] {}, "a.tap1 b.tap1 a.OnStep:3:left b.OnStep:3:left"},
      {"first disabled", [&] { a->SetEnabled(false); }, "b.tap1 b.OnStep:3:left"},
      {"object inactive", [&] { go->SetActive(false); }, ""},
      {"first fails", [&] { a->fail = true; }, "a.tap1 b.tap1 a.OnStep:3:left b.OnStep:3:left"},
      {"first destroys the second", [&] { a->destroyOnCall = b; }, "a.tap1 a.OnStep:3:left"},
      {"second handles another name", [&] { b->handles = "OnJump"; }, "a.tap1 b.tap1 a.OnStep:3:left"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old target goes first, then Populate makes fresh listeners, and only then does arrange
    // run. Its lambdas reach a, b and go through the fixture, so they act on the new objects, and
    // no flag set by one case carries into the next.
    Object::DestroyImmediate(go);
    Populate();
    c.arrange();
    Gestures::SendTap(go, tap);
    // Sent after the tap to the same target, so it also shows what the tap left behind: once a has
    // destroyed b, neither message reaches b.
    AnimationEvents::Fire(go, step);
    EXPECT_EQ(Journal(), c.calls);
  }
  // The log spans all the cases. Only the one with fail set throws, once for the tap and once for
  // the event, hence two.
  EXPECT_EQ(log.Count("listener a failed"), 2u);
  EXPECT_TRUE(log.Contains("in OnTap of \"target\""));
  EXPECT_TRUE(log.Contains("in OnStep of \"target\""));
}

TEST_F(MessageTest, AnAnimationEventWithoutReceiverIsAnError) {
  // The result counts the listeners that took the event: a and b both handle OnStep, neither
  // handles OnLand.
  EXPECT_EQ(AnimationEvents::Fire(go, Event("OnStep", 1)), 2);
  EXPECT_EQ(AnimationEvents::Fire(go, Event("OnLand", 1)), 0);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"animation event \"OnLand\" on \"target\" has no receiver"});
  EXPECT_EQ(AnimationEvents::Fire(nullptr, Event("OnStep", 1)), 0);
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "no target is not an event without receiver";
}

}  // namespace
}  // namespace engine_test
