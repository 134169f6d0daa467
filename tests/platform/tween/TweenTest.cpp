// The tween layer over engine frames: timing, ease, loops, stopping, the kinds, ids and targets, failing
// callbacks and the engine's end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Resource.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;
using tween::Tweener;
using tween::TweenerPtr;
using tween::Tweens;

// Creates tweens, steps them with engine frames of known length, and checks the values written,
// whether the handle is still active and how often the completion callback ran. Creating a tween
// writes nothing; the start value is read and the first value written when a frame steps it.
// Tweens live in the engine's tween layer, while the returned TweenerPtr lets a test look at one
// after it has ended. The quadratic ease is the default, so tests with simple fractions ask for
// Ease::Linear.
class TweenTest : public testing_support::EngineFixture {
 protected:
  // A float property from 2 to 10 over 1 s; frames of 0.25 s.
  TweenerPtr Property() {
    // Both callbacks hold this fixture, so value can be changed or read between frames.
    return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0);
  }
  float value = 2;
};

// One row of the table, played in field order: setUp on the new tween, frames, then, framesAfter.
// A null function skips its step.
struct TableCase {
  const char* name;
  std::function<void(Tweener&)> setUp;
  int frames;                              // of 0.25 s
  std::function<void(Tweener&)> then;      // after them, if any
  int framesAfter;
  double timeScale;
  float expected;
  bool active;
  int completions;
};

// Default ease (quadratic out): f = 0.5 gives 0.75, f = 0.25 gives 0.4375.
const TableCase kTable[] = {
    {"before the first frame", nullptr, 0, nullptr, 0, 1, 2, true, 0},
    {"pinned midpoint, default ease", nullptr, 2, nullptr, 0, 1, 8, true, 0},
    {"pinned midpoint, linear", [](Tweener& t) { t.SetEase(Ease::Linear); }, 2, nullptr, 0, 1, 6, true, 0},
    {"pinned midpoint, in-out", [](Tweener& t) { t.SetEase(Ease::InOutQuad); }, 1, nullptr, 0, 1, 3, true, 0},
    {"exact end", nullptr, 4, nullptr, 0, 1, 10, false, 1},
    {"past the end stays at the end", nullptr, 7, nullptr, 0, 1, 10, false, 1},
    {"delay holds the start", [](Tweener& t) { t.SetDelay(0.5); }, 2, nullptr, 0, 1, 2, true, 0},
    {"delay then midpoint", [](Tweener& t) { t.SetDelay(0.5); }, 4, nullptr, 0, 1, 8, true, 0},
    {"kill leaves the midpoint value", nullptr, 2, [](Tweener& t) { t.Kill(); }, 3, 1, 8, false, 0},
    {"Complete writes the end", nullptr, 2, [](Tweener& t) { t.Complete(); }, 3, 1, 10, false, 1},
    {"Kill(true) completes", nullptr, 1, [](Tweener& t) { t.Kill(true); }, 0, 1, 10, false, 1},
    {"Complete before the first step", nullptr, 0, [](Tweener& t) { t.Complete(); }, 0, 1, 10, false, 1},
    {"a second Complete does nothing", nullptr, 0, [](Tweener& t) { t.Complete(); t.Complete(); }, 0, 1, 10, false, 1},
    {"yoyo on its way back", [](Tweener& t) { t.SetLoops(2, LoopType::Yoyo); }, 6, nullptr, 0, 1, 8, true, 0},
    {"yoyo comes back", [](Tweener& t) { t.SetLoops(2, LoopType::Yoyo); }, 8, nullptr, 0, 1, 2, false, 1},
    {"yoyo Complete writes the start", [](Tweener& t) { t.SetLoops(2, LoopType::Yoyo); }, 1, [](Tweener& t) { t.Complete(); },
     0, 1, 2, false, 1},
    {"odd yoyo ends at the end", [](Tweener& t) { t.SetLoops(3, LoopType::Yoyo); }, 12, nullptr, 0, 1, 10, false, 1},
    {"restart jumps back", [](Tweener& t) { t.SetLoops(2); }, 5, nullptr, 0, 1, 5.5f, true, 0},
    {"restart ends at the end", [](Tweener& t) { t.SetLoops(2); }, 8, nullptr, 0, 1, 10, false, 1},
    {"time scale 0 freezes a scaled tween", nullptr, 4, nullptr, 0, 0, 2, true, 0},
    {"time scale 0 leaves an unscaled tween", [](Tweener& t) { t.SetUnscaled(true); }, 4, nullptr, 0, 0, 10, false, 1},
    {"time scale 0.5 halves the pace", [](Tweener& t) { t.SetEase(Ease::Linear); }, 4, nullptr, 0, 0.5, 6, true, 0},
};

// The range is 8, so an eased fraction of 0.75 gives 2 + 8 * 0.75 = 8. In the restart row five
// frames make 1.25 s, which is 0.25 into the second loop: 2 + 8 * 0.4375 = 5.5. In the yoyo row
// six frames make 1.5 s, half way back, so the value is 8 again.
TEST_F(TweenTest, Table) {
  for (const TableCase& c : kTable) {
    SCOPED_TRACE(c.name);
    // A row may leave its tween active, still writing to value and holding that row's counter by
    // reference. A new engine drops it before any frame of the next row runs.
    engine.reset();
    StartEngine();
    engine::Time::SetTimeScale(c.timeScale);
    value = 2;
    int completions = 0;
    TweenerPtr t = Property();
    t->OnComplete([&] { ++completions; });
    if (c.setUp) c.setUp(*t);
    Frames(c.frames, 0.25);
    if (c.then) c.then(*t);
    Frames(c.framesAfter, 0.25);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(t->IsActive(), c.active);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, EndValuesAreExact) {
  // start·(1 - e) + end·e is exact at e = 1, where start + (end - start)·e may not be.
  float v = 3.3f;  // 3.3f + (0.7f - 3.3f) is 0.700000048
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 0.7f, 0.3);
  float w = 0;
  // The setters return a reference for chaining, so shared_from_this is needed to get back to an
  // owning handle.
  TweenerPtr back = Tweens::To(0.7f, 0.1f, 0.3, [&](float x) { w = x; })->SetLoops(2, LoopType::Yoyo).shared_from_this();
  // One second in all, past both the 0.3 s tween and the two loops of 0.6 s.
  Frames(10, 0.1);
  EXPECT_EQ(v, 0.7f);
  EXPECT_EQ(w, 0.7f);  // an even yoyo ends where it started
  EXPECT_FALSE(back->IsActive());
}

TEST_F(TweenTest, ZeroDurationEndsAtItsFirstFrame) {
  TweenerPtr t = Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 5.0f, 0);
  EXPECT_EQ(value, 2);
  // Even with no duration the value is untouched until a frame steps the tween.
  Frame();
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(t->IsActive());
}

struct Maker : engine::ScriptComponent {
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
    // Cleared after the call, so the function runs in one frame only and makes one tween, not one
    // a frame.
    onUpdate = nullptr;
  }
};

TEST_F(TweenTest, ATweenMadeInAFrameStartsWithTheNext) {
  std::vector<float> steps;
  Maker* m = engine::GameObject::Create("m")->AddComponent<Maker>();
  m->onUpdate = [&] { Tweens::To(0, 1, 1, [&](float v) { steps.push_back(v); })->SetEase(Ease::Linear); };
  Frame(0.25);
  EXPECT_TRUE(steps.empty());
  Frame(0.25);
  // The tween was made during the first frame's Update and was not stepped in that frame; only the
  // second frame counts.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0], 0.25f);  // one frame's time, not two
  // Made between frames: the next frame steps it.
  Tweens::To(0, 1, 1, [&](float v) { steps.push_back(v); })->SetEase(Ease::Linear);
  Frame(0.5);
  // One entry from before plus one from each tween: the older is stepped first and adds 0.75, then
  // the new one adds 0.5.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_FLOAT_EQ(steps[2], 0.5f);
}

TEST_F(TweenTest, StepCallbackGetsEveryValue) {
  std::vector<float> steps;
  TweenerPtr t = Tweens::To(1, 0, 1, [&](float v) { steps.push_back(v); });
  t->SetEase(Ease::Linear);
  Frames(5, 0.25);
  // The start value 1 is not reported, and the fifth frame adds nothing because the tween ended
  // with the fourth.
  EXPECT_EQ(steps, (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, LocalMoveColourAndVectorProperties) {
  engine::GameObject* parent = engine::GameObject::Create("p");
  engine::GameObject* go = engine::GameObject::Create("o");
  go->transform()->SetParent(parent->transform());
  parent->transform()->SetPosition({100, 0, 0});
  go->transform()->SetLocalPosition({0, 0, 0});
  TweenerPtr move = Tweens::LocalMove(go->transform(), {4, 8, 0}, 1);
  EXPECT_EQ(move->target(), go->transform());

  Color c{0, 0, 0, 1};
  Tweens::To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1)->SetEase(Ease::Linear);
  Vector3 scale{1, 1, 1};
  Tweens::To<Vector3>([&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{3, 3, 3}, 1);

  Frames(2, 0.25);
  // Half the time at the default ease is 0.75 of the way: 4 * 0.75 = 3 and 8 * 0.75 = 6. The move
  // is in local space, so the parent's 100 shows only in the world position. The colour is linear
  // and stands at one half.
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{3, 6, 0}));
  EXPECT_EQ(go->transform()->position(), (Vector3{103, 6, 0}));
  EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(scale, (Vector3{2.5f, 2.5f, 2.5f}));
  Frames(2, 0.25);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{4, 8, 0}));
  EXPECT_EQ(c, (Color{1, 0.5f, 0, 0}));
  EXPECT_EQ(scale, (Vector3{3, 3, 3}));
  EXPECT_THROW(Tweens::LocalMove(nullptr, {}, 1), std::invalid_argument);
  EXPECT_THROW(Tweens::To<float>(nullptr, [](float) {}, 1, 1), std::invalid_argument);
}

TEST_F(TweenTest, MaterialProperties) {
  auto* m = engine::Resources::Create<engine::Material>(engine::Shader::Find("Lit"));
  m->SetFloat("_Cutoff", 2);
  m->SetColor("_Color", Color{0, 0, 0, 1});
  TweenerPtr cutoff = Tweens::MaterialFloat(m, "_Cutoff", 10, 1);
  Tweens::MaterialColor(m, "_Color", Color{1, 0.5f, 0, 0}, 1)->SetEase(Ease::Linear);
  EXPECT_EQ(cutoff->target(), m);
  Frames(2, 0.25);
  EXPECT_EQ(m->GetFloat("_Cutoff"), 8);  // from the value it had at the first step
  EXPECT_EQ(m->GetColor("_Color"), (Color{0.5f, 0.25f, 0, 0.5f}));
  // Both tweens have the material as their target, so one call ends the two and leaves the values
  // where they were.
  EXPECT_EQ(Tweens::Kill(m), 2);
  EXPECT_EQ(m->GetFloat("_Cutoff"), 8);

  TweenerPtr gone = Tweens::MaterialFloat(m, "_Cutoff", 0, 1);
  engine::Object::DestroyImmediate(m);
  // The tween notices the destroyed material when the next frame reaches it.
  Frame(0.25);
  EXPECT_FALSE(gone->IsActive()) << "a destroyed material drops its tweens";
  EXPECT_THROW(Tweens::MaterialColor(nullptr, "_Color", Color{}, 1), std::invalid_argument);
}

TEST_F(TweenTest, PathPassesThroughEveryPoint) {
  // Chords of 3 and 1: the point reaches the middle one at 3/4 of the way.
  std::vector<Vector3> seen;
  TweenerPtr t = Tweens::Path([&](Vector3 v) { seen.push_back(v); }, {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}, 1);
  t->SetEase(Ease::Linear);
  Frames(3, 0.25);  // 0.25, 0.5, 0.75
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], (Vector3{3, 0, 0}));
  // Between points it follows the curve, not the chord: it swings below the first leg before the corner.
  EXPECT_GT(seen[1].x, 1.5f - 1e-3f);
  EXPECT_LT(seen[1].y, 0.0f);
  Frame(0.25);
  EXPECT_EQ(seen.back(), (Vector3{3, 1, 0}));
  EXPECT_FALSE(t->IsActive());

  EXPECT_THROW(Tweens::Path([](Vector3) {}, {{1, 1, 1}}, 1), std::invalid_argument);
  // Coinciding points are no trouble: every value is a point of the path.
  std::vector<Vector3> still;
  Tweens::Path([&](Vector3 v) { still.push_back(v); }, {{1, 2, 3}, {1, 2, 3}}, 1);
  Frames(5, 0.25);
  // A path of length 0 still runs its full time: four frames give four values, and the fifth comes
  // after the end.
  EXPECT_EQ(still, std::vector<Vector3>(4, Vector3{1, 2, 3}));
}

TEST_F(TweenTest, IdsAndTargets) {
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  float x = 0, y = 0, z = 0;
  int completions = 0;
  TweenerPtr tx = Tweens::To(0, 1, 1, [&](float v) { x = v; });
  tx->SetId("cam").SetTarget(a);
  TweenerPtr ty = Tweens::To(0, 1, 1, [&](float v) { y = v; });
  ty->SetId("cam").OnComplete([&] { ++completions; });
  TweenerPtr tz = Tweens::To(0, 1, 1, [&](float v) { z = v; });
  tz->SetTarget(b).OnComplete([&] { ++completions; });
  Frame(0.5);
  EXPECT_TRUE(Tweens::IsTweening("cam"));
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening("other"));
  // An empty id and a null target match nothing, although tz has no id and ty has no target;
  // otherwise Kill("") or Kill(nullptr) would end tweens that were simply left unnamed.
  EXPECT_FALSE(Tweens::IsTweening(""));
  EXPECT_FALSE(Tweens::IsTweening(nullptr));
  EXPECT_EQ(Tweens::ActiveCount(), 3);

  EXPECT_EQ(Tweens::Kill(a), 1);  // not completing
  EXPECT_FALSE(tx->IsActive());
  EXPECT_FLOAT_EQ(x, 0.75f);
  // tx had the same id but was already killed through its target, so it is not counted again.
  EXPECT_EQ(Tweens::Kill("cam", true), 1);  // the one left of that id, completed
  EXPECT_EQ(y, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::Kill("cam"), 0);
  EXPECT_EQ(Tweens::Kill(""), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);

  // A destroyed target drops its tweens without a call.
  engine::Object::DestroyImmediate(b);
  Frame(0.25);
  EXPECT_FALSE(tz->IsActive());
  // Still the value of the first frame, 0.75 at half time: the frame after the destruction drops
  // the tween without stepping or completing it.
  EXPECT_FLOAT_EQ(z, 0.75f);
  EXPECT_EQ(completions, 1);
  tz->Complete();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTransformEndsItsLocalMove) {
  engine::GameObject* go = engine::GameObject::Create("o");
  TweenerPtr t = Tweens::LocalMove(go->transform(), {1, 1, 1}, 1);
  Frame(0.25);
  engine::Object::DestroyImmediate(go);
  Frame(0.25);
  EXPECT_FALSE(t->IsActive());
  // The handle outlives the transform, and target() then gives null instead of the destroyed
  // object.
  EXPECT_EQ(t->target(), nullptr);
}

TEST_F(TweenTest, ARaisingCallbackIsLoggedAndItsTweenGone) {
  engine::LogCapture log;
  int steps = 0, after = 0, completions = 0;
  TweenerPtr bad = Tweens::To(0, 1, 1, [&](float) {
    // The count goes up before the throw, so steps ending at 2 proves that the tween was not
    // called again.
    if (++steps == 2) throw std::runtime_error("boom");
  });
  bad->OnComplete([&] { ++completions; });
  TweenerPtr next = Tweens::To(0, 1, 1, [&](float) { ++after; });
  // A tween may have no step callback. This one ends in the first frame, and its completion
  // callback raises.
  TweenerPtr badEnd = Tweens::To(0, 1, 0.25, nullptr);
  badEnd->OnComplete([] { throw std::logic_error("end broke"); });
  Frames(4, 0.25);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(bad->IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(after, 4);  // the others go on
  EXPECT_EQ(log.Count("tween callback failed: boom"), 1u);
  EXPECT_EQ(log.Count("tween callback failed: end broke"), 1u);
  EXPECT_FALSE(badEnd->IsActive());

  // A getter that raises fails the start.
  TweenerPtr badStart = Tweens::To<float>([]() -> float { throw std::runtime_error("no value"); }, [](float) {}, 1, 1);
  // The getter is not called when the tween is made, so its exception appears here, in the frame,
  // and goes to the log.
  Frame(0.25);
  EXPECT_FALSE(badStart->IsActive());
  EXPECT_TRUE(log.Contains("tween callback failed: no value"));
}

TEST_F(TweenTest, CallbacksMayStopTheirOwnTween) {
  // Killed or completed from inside its own callbacks, a tween keeps the callback running alive.
  std::vector<std::string> seen;
  Tweener* selfKillPtr = nullptr;
  Tweener* selfCompletePtr = nullptr;
  TweenerPtr a = Tweens::To(0, 1, 1, nullptr);
  TweenerPtr b = Tweens::To(0, 1, 1, nullptr);
  std::string guard = "kept alive";
  TweenerPtr selfKill = Tweens::To(0, 1, 1, [&, guard](float) {
    a->Kill();
    selfKillPtr->Kill();
    seen.push_back(guard);  // the lambda's captures are still there
  });
  selfKillPtr = selfKill.get();
  TweenerPtr selfComplete = Tweens::To(0, 1, 1, [&](float v) {
    // Complete calls this same callback again with 1, and the test on v ends the recursion there.
    if (v < 1) selfCompletePtr->Complete();
    seen.push_back(std::to_string(v));
  });
  selfCompletePtr = selfComplete.get();
  selfComplete->OnComplete([&] {
    b->Kill();
    seen.push_back("done");
  });
  Frame(0.25);
  // selfKill logs first. selfComplete is then stepped with 0.4375 and calls Complete before
  // logging, so the nested call with 1 and the completion callback are both logged before the
  // outer call gets to its own push_back.
  EXPECT_EQ(seen, (std::vector<std::string>{"kept alive", "1.000000", "done", "0.437500"}));
  EXPECT_FALSE(selfKill->IsActive());
  EXPECT_FALSE(selfComplete->IsActive());
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  Frame(0.25);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TweenTest, EndedTweensLetTheirCallbacksGo) {
  // Held by its handle, an ended tween still drops what its callbacks hold, at the end of the pass.
  auto token = std::make_shared<int>(0);
  TweenerPtr killed = Tweens::To(0, 1, 1, [token](float) {});
  killed->OnComplete([token] {});
  TweenerPtr ended = Tweens::To<float>([token] { return 0.0f; }, [token](float) {}, 1, 0.25);
  // The local handle plus four captured copies: step and completion of the first tween, getter and
  // setter of the second.
  EXPECT_EQ(token.use_count(), 5);
  killed->Kill();
  EXPECT_EQ(token.use_count(), 5);  // not inside the pass: it waits for the next
  Frame(0.25);
  // Both tweens are over, one killed and one run to its 0.25 s, and only the local handle is left
  // although killed and ended still exist.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(ended->IsActive());
}

TEST_F(TweenTest, TheEngineEndsItsTweens) {
  int steps = 0;
  TweenerPtr t = Tweens::To(0, 1, 10, [&](float) { ++steps; });
  Frame(0.25);
  engine.reset();
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(steps, 1);
  // Without an engine, making a tween is an error, while Kill and IsTweening just find nothing.
  EXPECT_THROW(Tweens::To(0, 1, 1, nullptr), std::logic_error);
  EXPECT_EQ(Tweens::Kill("x"), 0);
  EXPECT_FALSE(Tweens::IsTweening("x"));
  t->OnComplete([] {});  // an inactive tween takes nothing
  StartEngine();
}

}  // namespace
