// Gestures and keyframe events reaching script tables, and the script-visible data holder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/FingerEventListener.h"
#include "host/LuaAnimCallback.h"
#include "host/LuaMsg.h"
#include "platform/engine/AnimationEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gesture.h"
#include "tests/support/ComponentFixture.h"

namespace host_test {

using namespace testing_support;

namespace {

using engine::GameObject;
using engine::Gestures;
using host::FingerEventListener;
using host::LuaAnimCallback;

// g: a table with every gesture key; each notes the fields scripts read of its gesture.
constexpr const char* kGestureTable = R"(
  g = { label = 'g' }
  local function at(e) return e.position.x .. ':' .. e.position.y .. ' from ' .. e.startPosition.x .. ':' ..
                              e.startPosition.y .. ' fingers ' .. e.fingerCount .. ' after ' .. e.elapsedTime end
  function g.OnSwipe(self, e)
    note('OnSwipe(' .. describe(self) .. ') ' .. e.direction .. ' ' .. e.move.x .. ':' .. e.move.y .. ' at ' ..
         e.velocity .. ' ' .. at(e))
  end
  function g.OnPinch(self, e) note('OnPinch(' .. describe(self) .. ') ' .. e.delta .. ' gap ' .. e.gap) end
  function g.OnTwist(self, e)
    note('OnTwist(' .. describe(self) .. ') ' .. e.deltaRotation .. ' of ' .. e.totalRotation)
  end
  function g.OnTap(self, e) note('OnTap(' .. describe(self) .. ') ' .. e.taps .. ' ' .. at(e)) end
  function g.OnDoubleTap(self, e) note('OnDoubleTap(' .. describe(self) .. ') ' .. e.taps) end
  function g.OnCustomGes(self, e)
    note('OnCustomGes(' .. describe(self) .. ') ' .. e.templateName .. ' ' .. e.matchScore .. ' ' .. e.matchDistance)
  end
  -- The handler's own name is not a key the listener reads.
  function g.OnCustomGesture(self, e) note('OnCustomGesture') end
)";

// Gives each test a fresh script table g whose functions write what they receive to the journal.
// They print self through describe, so a test also sees which table the function was called with.
class ScriptListenersTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    ASSERT_EQ(Run(kGestureTable), "");
  }
};

engine::AnimationEvent Event(std::string name, int idx) {
  engine::AnimationEvent e;
  e.functionName = std::move(name);
  e.intParameter = idx;
  return e;
}

// Starts from a default gesture and lets the caller change just the fields that matter. Expected
// texts rely on the defaults left alone, such as one finger and one tap. G has to be named at the
// call, because it cannot be deduced from a lambda passed as a std::function.
template <class G>
std::shared_ptr<G> Make(std::function<void(G&)> fill) {
  auto g = std::make_shared<G>();
  fill(*g);
  return g;
}

TEST_F(ScriptListenersTest, EachGestureReachesItsKeyWithTheTableAndTheGesture) {
  GameObject* go = GameObject::Create("touch");
  auto* listener = go->AddComponent<FingerEventListener>();
  SetGlobalObject("listener", listener);
  ASSERT_EQ(Run("listener:SetCallback(g)"), "");
  EXPECT_EQ(Eval("g.go"), "nil") << "the listener sets no \"go\" field";
  EXPECT_EQ(Eval("listener.luaObj == g"), "true");

  // Each send is kept as a function and runs in the loop below, so the journal can be read after
  // every single gesture. The swipe's numbers agree with each other: 10 - 130 is -120, and 120 in
  // 0.25 s is 480. The fractions are exact in binary, so a float prints in Lua without stray
  // digits.
  const struct {
    const char* gesture;
    std::function<void()> send;
    const char* calls;
  } cases[] = {
      {"swipe",
       [&] {
         Gestures::SendSwipe(go, Make<engine::SwipeGesture>([](auto& s) {
           s.position = {10, 20};
           s.startPosition = {130, 20};
           s.move = {-120, 0};
           s.velocity = 480;
           s.direction = engine::SwipeDirection::Left;
           s.elapsedTime = 0.25f;
         }));
       },
       "OnSwipe(g) Left -120:0 at 480 10:20 from 130:20 fingers 1 after 0.25"},
      {"pinch",
       [&] {
         Gestures::SendPinch(go, Make<engine::PinchGesture>([](auto& p) {
           p.fingerCount = 2;
           p.delta = -1.5f;
           p.gap = 64;
         }));
       },
       "OnPinch(g) -1.5 gap 64"},
      {"twist",
       [&] {
         Gestures::SendTwist(go, Make<engine::TwistGesture>([](auto& t) {
           t.deltaRotation = 2.5f;
           t.totalRotation = 45;
         }));
       },
       "OnTwist(g) 2.5 of 45"},
      {"tap", [&] { Gestures::SendTap(go, Make<engine::TapGesture>([](auto& t) { t.position = {5, 6}; })); },
       "OnTap(g) 1 5:6 from 0:0 fingers 1 after 0"},
      {"double tap", [&] { Gestures::SendDoubleTap(go, Make<engine::TapGesture>([](auto& t) { t.taps = 2; })); },
       "OnDoubleTap(g) 2"},
      {"drawn shape",
       [&] {
         Gestures::SendCustomGesture(go, Make<engine::PointCloudGesture>([](auto& p) {
           p.templateName = "circle";
           p.matchScore = 0.75f;
           p.matchDistance = 1.5f;
         }));
       },
       "OnCustomGes(g) circle 0.75 1.5"},
  };
  for (auto& c : cases) {
    c.send();
    // The whole journal is compared, so a gesture that also reached a second key would fail. This
    // is how the table's OnCustomGesture function is shown to stay unused for a drawn shape.
    EXPECT_EQ(Journal(), c.calls) << c.gesture;
  }
}

TEST_F(ScriptListenersTest, ListenerBindingFollowsTheBehaviourRules) {
  GameObject* go = GameObject::Create("touch");
  auto* listener = go->AddComponent<FingerEventListener>();
  SetGlobalObject("listener", listener);
  ASSERT_EQ(Run("listener:SetCallback(g)"), "");
  // One gesture object serves for both taps and double taps here; the Send function chooses the
  // key, not the tap count, which stays 1.
  auto tap = std::make_shared<engine::TapGesture>();

  // A bad key changes nothing, whichever key it is.
  for (const char* key : {"OnSwipe", "OnCustomGes", "OnDoubleTap"}) {
    // The table pairs a valid OnTap with one bad entry. If functions were bound one by one until
    // the bad key turned up, the following tap would go to the empty OnTap and leave the journal
    // blank. The expected line from g shows that a refused table replaces none of them.
    std::string err = RunError(std::string("listener:SetCallback({ OnTap = function() end, ") + key + " = 7 })");
    EXPECT_NE(err.find(std::string("invalid cast: \"") + key + "\" of the script table holds a number"),
              std::string::npos)
        << err;
    Gestures::SendTap(go, tap);
    EXPECT_EQ(Journal(), "OnTap(g) 1 0:0 from 0:0 fingers 1 after 0") << key;
  }
  EXPECT_NE(RunError("listener:SetCallback(true)").find("invalid cast"), std::string::npos);

  // g's own OnTap is still a good function, but the new table has no such key, so a tap must now
  // reach nothing instead of falling back to the earlier binding.
  ASSERT_EQ(Run("listener:SetCallback({ OnDoubleTap = g.OnDoubleTap })"), "");
  Gestures::SendTap(go, tap);
  EXPECT_EQ(Journal(), "") << "rebinding replaces every function";

  ASSERT_EQ(Run("listener:SetCallback(nil)"), "");
  // A double tap is sent because that was the one function still bound; a plain tap would be
  // silent even if nil had unbound nothing.
  Gestures::SendDoubleTap(go, tap);
  EXPECT_EQ(Journal(), "");
  EXPECT_FALSE(listener->luaObj);
}

// Two names are involved: the animation event must be called OnKeyframeEvent to find the
// component, which then calls KeyframeEvent in the script table with the event's integer, negative
// values included.
TEST_F(ScriptListenersTest, KeyframeEventsReachKeyframeEvent) {
  GameObject* go = GameObject::Create("model");
  auto* anim = go->AddComponent<LuaAnimCallback>();
  ASSERT_EQ(Run("k = recorder('k', { 'KeyframeEvent' })"), "");
  anim->SetCallback(Global("k"));
  EXPECT_EQ(Eval("k.go"), "nil");

  const struct {
    const char* name;
    engine::AnimationEvent event;
    const char* calls;
    bool noReceiver;
  } cases[] = {
      {"keyframe 7", Event("OnKeyframeEvent", 7), "KeyframeEvent(k,7)", false},
      {"negative index", Event("OnKeyframeEvent", -1), "KeyframeEvent(k,-1)", false},
      {"another function name", Event("OnFootstep", 1), "", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty log, so that the check for the missing-receiver warning sees
    // this event alone.
    log.Clear();
    // Fire returns how many receivers took the event, here 1 for the component and 0 when the
    // function name matches nothing.
    EXPECT_EQ(engine::AnimationEvents::Fire(go, c.event), c.noReceiver ? 0 : 1);
    EXPECT_EQ(Journal(), c.calls);
    EXPECT_EQ(log.Contains("animation event \"OnFootstep\" on \"model\" has no receiver"), c.noReceiver);
  }

  // The cast rule, and nil unbinding.
  ASSERT_EQ(Run("bad = { KeyframeEvent = 'x' }"), "");
  // The refused table must leave k bound, which the next direct call proves by reaching k with 3.
  EXPECT_THROW(anim->SetCallback(Global("bad")), host::InvalidCastError);
  anim->OnKeyframeEvent(3);
  EXPECT_EQ(Journal(), "KeyframeEvent(k,3)");
  // An empty reference unbinds, as nil does from a script; the event fired next must leave no
  // note.
  anim->SetCallback({});
  engine::AnimationEvents::Fire(go, Event("OnKeyframeEvent", 4));
  EXPECT_EQ(Journal(), "");

  // A failing function is logged by the engine; the event still counts as received.
  ASSERT_EQ(Run("k.KeyframeEvent = function() error('bad frame') end"), "");
  // The binding was dropped above, so k is bound again, this time with the function that raises an
  // error.
  anim->SetCallback(Global("k"));
  log.Clear();
  engine::AnimationEvents::Fire(go, Event("OnKeyframeEvent", 5));
  EXPECT_EQ(log.Count("bad frame"), 1u);
  EXPECT_TRUE(log.Contains("in OnKeyframeEvent of \"model\""));
}

// Each row assigns one field from a script and reads it back. Integer fields cut fractions toward
// zero, so -2.7 becomes -2 where rounding down would give -3. The first row assigns nothing and
// reads the id given when the component was created.
TEST_F(ScriptListenersTest, LuaMsgFieldsAreReadWrite) {
  auto* msg = GameObject::Create("msg")->AddComponent<host::LuaMsg>([](host::LuaMsg& m) { m.id = "scene"; });
  SetGlobalObject("msg", msg);
  const struct {
    const char* assign;  // a script statement
    const char* read;    // an expression read back afterwards
    const char* value;
  } cases[] = {
      {"", "msg.id", "scene"},
      {"msg.id = 'a'", "msg.id", "a"},
      {"msg.type = 'shop'", "msg.type", "shop"},
      {"msg.arg1 = 0.1", "string.format('%.9f', msg.arg1)", "0.100000001"},  // stored as a 32-bit float
      {"msg.arg2 = 'two'", "msg.arg2", "two"},
      {"msg.exInt1 = -2.7", "msg.exInt1", "-2"},
      {"msg.exInt2 = 2.9", "msg.exInt2", "2"},
      {"msg.exStr1 = 'x'", "msg.exStr1", "x"},
      {"msg.exStr2 = 'y'", "msg.exStr2", "y"},
  };
  for (auto& c : cases) {
    ASSERT_EQ(Run(c.assign), "") << c.assign;
    EXPECT_EQ(Eval(c.read), c.value) << c.assign;
  }
  // The same fields are read from C++ as well, to show that the scripts wrote to the component
  // itself. The exact comparison holds because 0.1 was narrowed to the same 32-bit value as 0.1f.
  EXPECT_EQ(msg->arg1, 0.1f);
  EXPECT_EQ(msg->exInt1, -2);
  EXPECT_EQ(RunError("msg.exInt1 = 'z'"), "bad value for LuaMsg.exInt1 (number expected, got string)");
}

}  // namespace
}  // namespace host_test
