/*
 * Drives coroutine routines through engine frames and checks when they resume and what ends them.
 * Creating a routine runs nothing; StartRoutine runs it up to its first wait, and later frames
 * resume it from there. It ends by finishing, by Stop, by an exception, when the component that
 * started it is destroyed or its object deactivated, or when the engine quits. The helper
 * coroutines write through pointers to locals of the test, so those locals must outlive the last
 * resume.
 */
#include <stdexcept>

#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using RoutineTest = EngineFixture;

// Counts its steps; each step waits with `wait` before the next.
template <class Wait>
Routine Stepper(int* steps, int count, Wait wait) {
  // With count waits there are count + 1 steps: for 2, one at the start, one at the first resume
  // and one at the end. wait is a by-value parameter, so the coroutine frame holds its own copy
  // and no reference dangles after the starting call.
  for (int i = 0; i < count; ++i) {
    ++*steps;
    co_await wait;
  }
  ++*steps;
}

// Frame of the engine at which each resume happened.
template <class Wait>
Routine WhenResumed(std::vector<int64_t>* frames, int count, Wait wait) {
  for (int i = 0; i < count; ++i) {
    co_await wait;
    frames->push_back(Time::frameCount());
  }
}

TEST_F(RoutineTest, WaitsCountFramesAndTime) {
  struct Case {
    const char* name;
    std::function<Routine(std::vector<int64_t>*)> make;
    double dt;
    double time_scale;
    std::vector<int64_t> frames;  // frame counts at the resumes; the routine starts in frame 0
  };
  // At 0.02 s a frame, 0.1 s takes 5 frames and the second wait ends at frame 10; at half time
  // scale each frame counts 0.01 s, so one wait takes 10. Real time still needs 5 at scale 0.
  // WaitFrames{0} does not hold the routine back, giving two resumes in frame 0, while
  // WaitForSeconds{0} gives up one frame.
  const Case cases[] = {
      {"next frame", [](auto* f) { return WhenResumed(f, 3, NextFrame()); }, 0.02, 1, {1, 2, 3}},
      {"every third frame", [](auto* f) { return WhenResumed(f, 2, WaitFrames{3}); }, 0.02, 1, {3, 6}},
      {"no frames", [](auto* f) { return WhenResumed(f, 2, WaitFrames{0}); }, 0.02, 1, {0, 0}},
      {"0.1 s in 0.02 s frames", [](auto* f) { return WhenResumed(f, 2, WaitForSeconds{0.1}); }, 0.02, 1, {5, 10}},
      {"0.1 s in 0.1 s frames sums exactly", [](auto* f) { return WhenResumed(f, 3, WaitForSeconds{0.1}); }, 0.1, 1,
       {1, 2, 3}},
      {"zero seconds waits one frame", [](auto* f) { return WhenResumed(f, 2, WaitForSeconds{0}); }, 0.02, 1, {1, 2}},
      {"half time scale doubles the frames", [](auto* f) { return WhenResumed(f, 1, WaitForSeconds{0.1}); }, 0.02,
       0.5, {10}},
      {"real time ignores the time scale", [](auto* f) { return WhenResumed(f, 1, WaitForSecondsRealtime{0.1}); },
       0.02, 0, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // a fresh engine: frame numbers start at 0
    StartEngine();
    Time::SetTimeScale(c.time_scale);
    std::vector<int64_t> frames;
    Routine r = engine->StartRoutine(c.make(&frames));
    // The limit makes a routine that never finishes fail the test instead of hanging it.
    for (int i = 0; i < 40 && !r.IsDone(); ++i) Frame(c.dt);
    EXPECT_TRUE(r.IsDone());
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWait) {
  int steps = 0;
  Routine r = Stepper(&steps, 2, NextFrame());
  EXPECT_EQ(steps, 0);  // not started yet
  EXPECT_FALSE(r.IsDone());
  engine->StartRoutine(r);
  EXPECT_EQ(steps, 1);
  Frame();
  EXPECT_EQ(steps, 2);
  Frame();
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(r.IsDone());
  EXPECT_THROW(engine->StartRoutine(r), std::logic_error);
}

struct Host : ScriptComponent {};

TEST_F(RoutineTest, ComponentRoutineStopsWithItsComponent) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Host*)> end;
    bool stops;
  };
  // Deactivating the object ends the routine for good, so activating it again does not revive it.
  // Disabling the component leaves it running.
  const Case cases[] = {
      {"component destroyed", [](GameObject*, Host* h) { Object::DestroyImmediate(h); }, true},
      {"object destroyed", [](GameObject* go, Host*) { Object::DestroyImmediate(go); }, true},
      {"object deactivated", [](GameObject* go, Host*) { go->SetActive(false); }, true},
      {"deactivated and at once activated", [](GameObject* go, Host*) { go->SetActive(false), go->SetActive(true); },
       true},
      {"component only disabled", [](GameObject*, Host* h) { h->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Host* host = go->AddComponent<Host>();
    int steps = 0;
    Routine r = host->StartRoutine(Stepper(&steps, 100, NextFrame()));
    Frame();
    EXPECT_EQ(steps, 2);
    c.end(go, host);
    Frame();
    Frame();
    EXPECT_EQ(r.IsDone(), c.stops);
    // One step at the start and one in the first frame make 2; two more frames add 2 unless the
    // routine was stopped.
    EXPECT_EQ(steps, c.stops ? 2 : 4);
    Object::DestroyImmediate(ref.Get());
  }
}

TEST_F(RoutineTest, InactiveObjectCannotStartOne) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  Host* host = go->AddComponent<Host>();
  LogCapture log;
  int steps = 0;
  // The name is set before the start so that the refusal can be logged with it. The handle
  // returned is already done, and the body never ran.
  Routine r = host->StartRoutine(Stepper(&steps, 1, NextFrame()).SetName("blink"));
  EXPECT_TRUE(r.IsDone());
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(log.Contains("routine \"blink\" not started: \"a\" is not active"));
}

Routine Outer(std::vector<std::string>* out, Routine inner) {
  out->push_back("outer begins");
  co_await inner;
  out->push_back("outer ends at frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
  std::vector<std::string> out;
  int steps = 0;
  // Not started by anyone: the wait starts it.
  Routine inner = Stepper(&steps, 2, NextFrame());
  Routine outer = engine->StartRoutine(Outer(&out, inner));
  EXPECT_TRUE(inner.started());
  EXPECT_EQ(steps, 1);
  Frames(4);
  EXPECT_TRUE(outer.IsDone());
  // inner finishes in frame 2, and outer goes on in the next one.
  EXPECT_EQ(out, (std::vector<std::string>{"outer begins", "outer ends at frame 3"}));

  // Waiting for one that is already done, or empty, does not wait.
  out.clear();
  engine->StartRoutine(Outer(&out, inner));
  engine->StartRoutine(Outer(&out, Routine()));
  EXPECT_EQ(out.size(), 4u);
}

TEST_F(RoutineTest, NestedRoutineEndsWithTheOwnerOfTheOuterOne) {
  GameObject* go = GameObject::Create("a");
  Host* host = go->AddComponent<Host>();
  std::vector<std::string> out;
  int steps = 0;
  Routine inner = Stepper(&steps, 100, NextFrame());
  // inner is started by the wait in outer, not by host, yet it shares the owner: deactivating the
  // object ends both.
  Routine outer = host->StartRoutine(Outer(&out, inner));
  Frame();
  go->SetActive(false);
  Frame();
  EXPECT_TRUE(inner.IsDone());
  EXPECT_TRUE(outer.IsDone());
  EXPECT_EQ(steps, 2);
}

Routine Failing() {
  // The wait puts the throw into a later frame, so it comes out of the engine's resume and not out
  // of StartRoutine.
  co_await NextFrame();
  throw std::runtime_error("disk on fire");
}

TEST_F(RoutineTest, ExceptionIsLoggedWithTheNameAndEndsIt) {
  LogCapture log;
  Routine r = engine->StartRoutine(Failing().SetName("download"));
  Frame();
  EXPECT_TRUE(r.IsDone());
  EXPECT_TRUE(log.Contains("routine \"download\" failed: disk on fire"));
  Frame();
  EXPECT_EQ(log.Count("disk on fire"), 1u);
}

Routine FixedWaiter(std::vector<std::string>* out) {
  co_await WaitForFixedStep{};
  out->push_back("after fixed step");
}

struct FixedNote : ScriptComponent {
  std::vector<std::string>* out = nullptr;
  void FixedUpdate() override { out->push_back("FixedUpdate"); }
  void Update() override { out->push_back("Update"); }
};

TEST_F(RoutineTest, WaitForFixedStepResumesInsideIt) {
  std::vector<std::string> out;
  GameObject::Create("a")->AddComponent<FixedNote>([&](FixedNote& f) { f.out = &out; });
  engine->StartRoutine(FixedWaiter(&out));
  Frame(0.01);  // no fixed step yet
  Frame(0.01);
  // Two frames of 0.01 s add up to a fixed step in the second. The routine resumes after
  // FixedUpdate and before that frame's Update.
  EXPECT_EQ(out, (std::vector<std::string>{"Update", "FixedUpdate", "after fixed step", "Update"}));
}

Routine StopsItself(Routine* self, int* steps) {
  ++*steps;
  co_await NextFrame();
  self->Stop();
  ++*steps;  // runs: the stop takes effect at the next wait
  co_await NextFrame();
  ++*steps;
}

TEST_F(RoutineTest, StopFromInsideAndFromOutside) {
  int steps = 0;
  // Taking the address of r in its own initializer works because the body does not run until
  // StartRoutine, when r is complete.
  Routine r = StopsItself(&r, &steps);
  engine->StartRoutine(r);
  Frames(3);
  EXPECT_TRUE(r.IsDone());
  EXPECT_EQ(steps, 2);

  int other = 0;
  Routine s = engine->StartRoutine(Stepper(&other, 100, NextFrame()));
  s.Stop();
  Frames(2);
  EXPECT_EQ(other, 1);
  // A stopped routine that never ran cannot be started.
  Routine never = Stepper(&other, 1, NextFrame());
  never.Stop();
  EXPECT_TRUE(never.IsDone());
  EXPECT_THROW(engine->StartRoutine(never), std::logic_error);
}

// Ends by destroying its own object at once, as a finished download does.
struct SelfRemover : ScriptComponent {
  int* after = nullptr;
  Routine Run() {
    co_await NextFrame();
    int* out = after;  // members are gone after the destroy
    // This destroys the component while its own coroutine is running. The coroutine frame has to
    // survive until the body ends, and the local out lives there rather than in the component.
    Object::DestroyImmediate(gameObject());
    ++*out;
  }
};

TEST_F(RoutineTest, RoutineMayDestroyItsOwnerAndFinish) {
  int after = 0;
  auto* c = GameObject::Create("download")->AddComponent<SelfRemover>([&](SelfRemover& s) { s.after = &after; });
  Routine r = c->StartRoutine(c->Run());
  Frame();
  EXPECT_TRUE(r.IsDone());
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(engine->scene().GetRootGameObjects().empty());
}

TEST_F(RoutineTest, QuitEndsEngineRoutines) {
  int steps = 0;
  Routine r = engine->StartRoutine(Stepper(&steps, 100, NextFrame()));
  engine->Quit();
  // Quit ends it at once, with no further frame.
  EXPECT_TRUE(r.IsDone());
  // Started after quit: ends at once.
  Routine late = engine->StartRoutine(Stepper(&steps, 100, NextFrame()));
  EXPECT_TRUE(late.IsDone());
}

}  // namespace
}  // namespace engine_test
