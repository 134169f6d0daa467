/*
 * Checks which calls a component gets, in what order and how often, as objects are created,
 * switched on and off, moved, destroyed, or taken away by a scene load or a quit. Recorders append
 * "<id>.<call>" to the fixture's journal, and the tests compare the whole list, so an extra call
 * fails as surely as a missing one. A table holds the plain sequences, each run on a fresh engine;
 * separate tests cover exceptions, handles, lookups and changes made from inside a running call.
 */
#include <functional>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    Recorder::journal = &journal;
  }
  void TearDown() override {
    // The base teardown comes first, while the journal is still set, so that calls made as objects
    // go have somewhere to write; only then is the shared pointer cleared.
    EngineFixture::TearDown();
    Recorder::journal = nullptr;
  }
  // Writes a marker into the journal, to show where a call happened relative to the test's steps.
  void Mark(const std::string& text) { journal.push_back("-- " + text); }

  Journal journal;
};

struct LifecycleCase {
  const char* name;
  // Gets the running fixture, so a case can drive frames, set markers and reach its engine.
  std::function<void(LifecycleTest&)> act;
  Journal expected;
};

// Every frame is 0.02 s, one fixed step.
const std::vector<LifecycleCase> kLifecycleCases = {
    {"AddToActiveObject",
     [](LifecycleTest& t) {
       // Awake and OnEnable come while the recorder is being added, before the marker. Start waits
       // for the next frame, comes ahead of the first fixed step and is not repeated.
       AddRecorder(GameObject::Create("a"), "a");
       t.Mark("frame");
       t.Frame();
       t.Frame();
     },
     {"a.Awake", "a.OnEnable", "-- frame", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
      "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"AddToInactiveObjectWaitsForActivation",
     [](LifecycleTest& t) {
       GameObject* go = GameObject::Create("a");
       // Off before the recorder is added, so Awake has to wait; the frame before the activation
       // writes nothing.
       go->SetActive(false);
       AddRecorder(go, "a");
       t.Frame();
       t.Mark("activate");
       go->SetActive(true);
       t.Frame();
     },
     {"-- activate", "a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"AddDisabledAwakesButNeitherEnablesNorStarts",
     [](LifecycleTest& t) {
       // The false adds the recorder disabled: it awakes, but OnEnable and Start wait until it is
       // enabled.
       Recorder* r = AddRecorder(GameObject::Create("a"), "a", false);
       t.Frame();
       t.Mark("enable");
       r->SetEnabled(true);
       t.Frame();
     },
     {"a.Awake", "-- enable", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DisableAndEnableStartOnlyOnce",
     [](LifecycleTest& t) {
       Recorder* r = AddRecorder(GameObject::Create("a"), "a");
       t.Frame();
       t.Mark("disable");
       r->SetEnabled(false);
       // Asking twice changes nothing: the journal has one OnDisable.
       r->SetEnabled(false);
       t.Frame();
       t.Mark("enable");
       r->SetEnabled(true);
       t.Frame();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "-- disable", "a.OnDisable",
      "-- enable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
    {"DestroyWaitsForTheEndOfTheFrame",
     [](LifecycleTest& t) {
       Recorder* r = AddRecorder(GameObject::Create("a"), "a");
       t.Frame();
       // Only a request: the component gets one more full frame, then OnDisable and OnDestroy at
       // its end.
       Object::Destroy(r);
       t.Mark("destroy asked");
       t.Frame();
       t.Frame();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "-- destroy asked",
      "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    {"DestroyDisabledComponentSkipsOnDisable",
     [](LifecycleTest& t) { Object::DestroyImmediate(AddRecorder(GameObject::Create("a"), "a", false)); },
     {"a.Awake", "a.OnDestroy"}},
    {"DestroyNeverActivatedObjectMakesNoCalls",
     [](LifecycleTest& t) {
       GameObject* go = GameObject::Create("a");
       go->SetActive(false);
       AddRecorder(go, "a");
       // The recorder was never awoken, so it gets no OnDestroy either.
       Object::DestroyImmediate(go);
     },
     {}},
    {"DeactivatingParentDisablesChildren",
     [](LifecycleTest& t) {
       GameObject* p = GameObject::Create("p");
       GameObject* c = GameObject::Create("c", p->transform());
       AddRecorder(p, "p");
       AddRecorder(c, "c");
       t.Mark("off");
       p->SetActive(false);
       // The child's own flag stays on; it is off only through its parent, which is why activating
       // p brings it back.
       EXPECT_FALSE(c->activeInHierarchy());
       EXPECT_TRUE(c->activeSelf());
       t.Frame();
       t.Mark("on");
       p->SetActive(true);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "-- off", "p.OnDisable", "c.OnDisable", "-- on",
      "p.OnEnable", "c.OnEnable"}},
    {"InactiveChildStaysOffWhenParentActivates",
     [](LifecycleTest& t) {
       GameObject* p = GameObject::Create("p");
       GameObject* c = GameObject::Create("c", p->transform());
       // Switched off by its own flag, so activating p later does not reach it and its recorder
       // never awakes.
       c->SetActive(false);
       p->SetActive(false);
       AddRecorder(p, "p");
       AddRecorder(c, "c");
       p->SetActive(true);
       t.Frame();
     },
     {"p.Awake", "p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    {"MovingUnderInactiveParentDisables",
     [](LifecycleTest& t) {
       GameObject* a = GameObject::Create("a");
       GameObject* b = GameObject::Create("b");
       b->SetActive(false);
       AddRecorder(a, "a");
       t.Mark("move");
       // Under an inactive parent a is inactive as well, so its recorder is disabled; taking it
       // out enables the recorder again without a second Awake.
       a->transform()->SetParent(b->transform());
       t.Mark("back");
       a->transform()->SetParent(nullptr);
     },
     {"a.Awake", "a.OnEnable", "-- move", "a.OnDisable", "-- back", "a.OnEnable"}},
    {"DestroyingParentDestroysChildren",
     [](LifecycleTest& t) {
       GameObject* p = GameObject::Create("p");
       GameObject* c = GameObject::Create("c", p->transform());
       AddRecorder(p, "p");
       // Disabled from the start, so it goes without an OnDisable, which would pair with an
       // OnEnable it never had.
       AddRecorder(c, "c", false);
       t.Mark("destroy");
       Object::DestroyImmediate(p);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "-- destroy", "p.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
    {"ComponentsOfOneObjectInAddOrder",
     [](LifecycleTest& t) {
       GameObject* go = GameObject::Create("a");
       AddRecorder(go, "1");
       AddRecorder(go, "2");
       // Each kind of call goes through both components before the next kind begins: both Starts,
       // then both FixedUpdates, and so on.
       t.Frame();
     },
     {"1.Awake", "1.OnEnable", "2.Awake", "2.OnEnable", "1.Start", "2.Start", "1.FixedUpdate", "2.FixedUpdate",
      "1.Update", "2.Update", "1.LateUpdate", "2.LateUpdate"}},
    {"PauseAndResume",
     [](LifecycleTest& t) {
       GameObject* go = GameObject::Create("a");
       // Pause and resume reach a disabled component too, once it has been awoken; the one on the
       // inactive object hears nothing.
       AddRecorder(go, "a", false);
       GameObject* off = GameObject::Create("off");
       off->SetActive(false);
       AddRecorder(off, "never-awoken");
       t.engine->Pause(true);
       t.engine->Pause(false);
     },
     {"a.Awake", "a.Pause", "a.Resume"}},
    {"QuitThenDestroyEverything",
     [](LifecycleTest& t) {
       GameObject* go = GameObject::Create("a");
       // Keeps an object over a scene change, but not over a quit: a is destroyed with the rest.
       Object::DontDestroyOnLoad(go);
       AddRecorder(go, "a");
       AddRecorder(GameObject::Create("b"), "b", false);
       t.Frame();
       t.Mark("quit");
       t.engine->Quit();
       EXPECT_FALSE(t.engine->isRunning());
       // After the quit a frame makes no calls.
       t.Frame();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "-- quit",
      "a.OnApplicationQuit", "b.OnApplicationQuit", "a.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
};

TEST_F(LifecycleTest, CallOrder) {
  for (const LifecycleCase& c : kLifecycleCases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    c.act(*this);
    EXPECT_EQ(journal, c.expected);
    // A fresh engine for the next case.
    engine.reset();
    journal.clear();
    StartEngine();
  }
}

struct FieldCheck : ScriptComponent {
  int value = 0;
  // Starts at -1 to tell an Awake that never ran from one that saw the default 0.
  int seen_in_awake = -1;
  void Awake() override { seen_in_awake = value; }
};

TEST_F(LifecycleTest, InitRunsBeforeAwake) {
  auto* c = GameObject::Create("a")->AddComponent<FieldCheck>([](FieldCheck& f) { f.value = 7; });
  EXPECT_EQ(c->seen_in_awake, 7);
}

// Adds a recorder to its own object from inside Update, once.
struct Spawner : Recorder {
  void Update() override {
    Recorder::Update();
    // Adds to the very object whose components are being updated, so the engine's pass has to bear
    // a list that grows under it.
    if (!spawned) AddRecorder(gameObject(), "late");
    spawned = true;
  }
  bool spawned = false;
};

// The late recorder awakes at once, inside s.Update, but gets no LateUpdate in that frame: the
// frame calls wait for its Start, which comes at the beginning of the next one.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::Create("a")->AddComponent<Spawner>([](Spawner& s) { s.id = "s"; });
  Frame();
  Frame();
  Journal expected = {"s.Awake",     "s.OnEnable",    "s.Start",    "s.FixedUpdate", "s.Update",
                      "late.Awake",  "late.OnEnable", "s.LateUpdate", "late.Start",  "s.FixedUpdate",
                      "late.FixedUpdate", "s.Update", "late.Update", "s.LateUpdate", "late.LateUpdate"};
  EXPECT_EQ(journal, expected);
}

struct Thrower : ScriptComponent {
  void Update() override { throw std::runtime_error("boom in update"); }
};

TEST_F(LifecycleTest, ExceptionInOneComponentIsLoggedAndOthersRun) {
  LogCapture log;
  GameObject* go = GameObject::Create("thrower");
  go->AddComponent<Thrower>();
  AddRecorder(GameObject::Create("b"), "b");
  Frame();
  // Logged once, with the method and the object named, and the exception does not keep b from its
  // Update.
  EXPECT_EQ(log.Count("boom in update"), 1u);
  EXPECT_TRUE(log.Contains("in Update of \"thrower\""));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
}

struct SelfDestroyer : ScriptComponent {
  void Update() override { Object::Destroy(gameObject()); }
};

TEST_F(LifecycleTest, HandlesReadNoneOnceDestroyed) {
  GameObject* go = GameObject::Create("a");
  GameObject* child = GameObject::Create("child", go->transform());
  // Handles of several types into one tree: destroying go has to empty them all, including those
  // to the child, its transform and its recorder.
  Ref<GameObject> ref_go(go), ref_child(child);
  Ref<Transform> ref_t(child->transform());
  Ref<Recorder> ref_c(AddRecorder(child, "c"));
  go->AddComponent<SelfDestroyer>();
  Ref<Object> as_object(go);

  EXPECT_TRUE(ref_go && ref_child && ref_t && ref_c && as_object);
  engine->RunFrame(0.0);  // Update asks for the destroy: still there until the frame ends
  EXPECT_FALSE(ref_go || ref_child || ref_t || ref_c || as_object);
  EXPECT_EQ(ref_c.Get(), nullptr);
  EXPECT_TRUE(engine->scene().GetRootGameObjects().empty());
  Object::Destroy(ref_go.Get());  // null: ignored
}

TEST_F(LifecycleTest, DestroyedComponentLeavesTheObject) {
  GameObject* go = GameObject::Create("a");
  Recorder* first = AddRecorder(go, "1");
  Recorder* second = AddRecorder(go, "2");
  EXPECT_EQ(go->GetComponents<Recorder>(), (std::vector<Recorder*>{first, second}));
  Object::DestroyImmediate(first);
  EXPECT_EQ(go->GetComponent<Recorder>(), second);
  // The transform goes only with its object.
  LogCapture log;
  Object::DestroyImmediate(go->transform());
  EXPECT_TRUE(log.Contains("a transform cannot be destroyed"));
  EXPECT_NE(go->transform(), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupInChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  GameObject* a1 = GameObject::Create("a1", a->transform());
  Recorder* in_a1 = AddRecorder(a1, "a1");
  Recorder* in_b = AddRecorder(b, "b");
  // a1 lies deeper than b but comes first, because the search finishes a's branch before it turns
  // to b.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), in_a1);  // depth first
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{in_a1, in_b}));
  a->SetActive(false);
  // The inactive a hides its whole branch, though a1's own flag is on; passing true searches it as
  // well.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), in_b);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), in_a1);
  EXPECT_EQ(in_b->GetComponent<Transform>(), b->transform());
  EXPECT_EQ(root->GetComponentInChildren<Collider>(true), nullptr);
}

TEST_F(LifecycleTest, LoadSceneKeepsOnlyPersistentObjects) {
  GameObject* keep = GameObject::Create("module");
  GameObject* keep_child = GameObject::Create("child", keep->transform());
  Object::DontDestroyOnLoad(keep_child->AddComponent<Recorder>());  // marks the whole hierarchy
  Ref<GameObject> gone(GameObject::Create("level"));
  Ref<GameObject> kept(keep);
  // Outside a frame the scene changes at once, so the results can be checked without running
  // another frame.
  engine->LoadScene("second");
  EXPECT_FALSE(gone);
  ASSERT_TRUE(kept);
  EXPECT_EQ(engine->scene().name(), "second");
  EXPECT_EQ(engine->scene().GetRootGameObjects(), std::vector<GameObject*>{keep});
}

struct DestroysItsObject : Recorder {
  void OnDestroy() override {
    Recorder::OnDestroy();
    Object::DestroyImmediate(gameObject());  // nothing of this component is touched afterwards
  }
};

// The nested destroy runs inside d.OnDestroy, so r is taken down and the object gone before the
// outer call returns; d itself is not called a second time.
TEST_F(LifecycleTest, DestroyingTheObjectFromOnDestroyCallsEachOnce) {
  GameObject* go = GameObject::Create("a");
  auto* d = go->AddComponent<DestroysItsObject>([](DestroysItsObject& c) { c.id = "d"; });
  AddRecorder(go, "r");
  Ref<GameObject> ref(go);
  Object::DestroyImmediate(d);
  EXPECT_FALSE(ref);
  Journal expected = {"d.Awake",   "d.OnEnable",  "r.Awake",     "r.OnEnable",
                      "d.OnDisable", "d.OnDestroy", "r.OnDisable", "r.OnDestroy"};
  EXPECT_EQ(journal, expected);
}

struct SceneLoader : ScriptComponent {
  void Update() override { Engine::Current()->LoadScene("next"); }
};

// Both requests come from Update and take effect once the frame is over, so the other recorders
// still get their LateUpdate before they are destroyed.
TEST_F(LifecycleTest, LoadSceneOrQuitDuringFrameWaitsForItsEnd) {
  GameObject::Create("loader")->AddComponent<SceneLoader>();
  AddRecorder(GameObject::Create("b"), "b");
  Frame();
  EXPECT_TRUE(engine->scene().GetRootGameObjects().empty());
  // b still got LateUpdate in the frame that asked for the load.
  EXPECT_EQ(journal.back(), "b.OnDestroy");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.LateUpdate"), journal.end());

  journal.clear();
  struct Quitter : ScriptComponent {
    void Update() override { Application::Quit(); }
  };
  GameObject::Create("q")->AddComponent<Quitter>();
  AddRecorder(GameObject::Create("c"), "c");
  Frame();
  EXPECT_FALSE(engine->isRunning());
  EXPECT_FALSE(Application::isPlaying());
  Journal expected = {"c.Awake", "c.OnEnable", "c.Start", "c.FixedUpdate", "c.Update", "c.LateUpdate",
                      "c.OnApplicationQuit", "c.OnDisable", "c.OnDestroy"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ParentCannotBeItsOwnDescendant) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  LogCapture log;
  // A loop in the hierarchy would leave a walk up the parents without an end, so both moves are
  // refused with a log line and the parents stay as they were.
  a->transform()->SetParent(b->transform());
  a->transform()->SetParent(a->transform());
  EXPECT_EQ(log.Count("under itself or one of its descendants"), 2u);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

// Uses no fixture, so no engine runs: creating an object throws, while the plain queries answer
// with false and 0.
TEST(EngineWithout, SceneObjectsNeedARunningEngine) {
  EXPECT_THROW(GameObject::Create("a"), std::logic_error);
  EXPECT_FALSE(Application::isPlaying());
  EXPECT_EQ(Time::frameCount(), 0);
}

}  // namespace
}  // namespace engine_test
